#pragma once
// What the connection needs from the layers above it, and nothing more: the decoded
// messages go to the dispatcher, lines go to the player's system lists, and the game is
// told about the link and the lobby's requests. The composition root provides it.
#include "protocol/Message.h"

#include <QString>

#include <cstdint>

namespace cpq {

class ConnectionHost {
public:
    virtual ~ConnectionHost() = default;

    // Every decoded message, in the order of the stream.
    virtual void deliver(const Message& m) = 0;
    // Runs at the start of the receive step of every pump tick, before any block is read.
    virtual void beforeReceive() = 0;
    // A received chat block, before it is delivered; the chat's receive path may turn the
    // record's seat into the sender's position relative to the local player.
    virtual void chatBlock(Message& m) = 0;

    // Empties the first `lists` system-message lists (1 or 2) and shows `line` alone in
    // the first.
    virtual void showSystemLineAlone(int lists, const QString& line) = 0;
    // The login or reconnect block went out (true), or the link was found lost (false).
    virtual void linkChanged(bool up) = 0;

    // The local player's seat bit; 0 before it is known.
    virtual std::uint8_t ownSeat() const = 0;
    // A hand is being played at the table.
    virtual bool isPlaying() const = 0;
    // The server accepted a reconnect at this table.
    virtual bool isReconnected() const = 0;
    // The table is a tournament table (its keep-alive runs between hands too).
    virtual bool isMatchTable() const = 0;

    // The lobby asks the client to leave the table; `closeQuery` when the lobby only asked
    // to leave if nothing runs (it was checked already: no hand runs, no answer awaited).
    virtual void leaveTable(bool closeQuery) = 0;
    // The lobby asked the client to connect again: the table is ready for a new game.
    virtual void connectingAgain() = 0;
};

} // namespace cpq
