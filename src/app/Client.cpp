#include "app/Client.h"

#include "app/Leave.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"

namespace cpq {

Client::Client(Platform& p) : platform(p)
{
    shell.hooks.leaveConfirmed = [this] { LeaveByExitDialog(*this); };
}

void Client::deliver(const Message& m) { DeliverMessage(dispatcher, m); }

void Client::beforeReceive()
{
    if (!connection.pump.isHeartbeatMode)
        ReleaseParkedUserLeft(dispatcher);
}

void Client::chatBlock(Message&)
{
    // The chat display is not wired yet: a received chat block shows nothing, and the
    // record keeps the sender's seat bit.
}

void Client::showSystemLineAlone(int lists, const QString& line) { lines.showAlone(lists, line); }

void Client::linkChanged(bool up)
{
    if (plugin.state.PropState > 0 && plugin.state.rec_state)
        plugin.state.rec_state(3, up);
}

std::uint8_t Client::ownSeat() const { return table.state.custom[0].seat; }

bool Client::isPlaying() const { return dispatcher.state.isPlaying; }

bool Client::isReconnected() const { return dispatcher.state.isReconnected; }

bool Client::isMatchTable() const { return tournament.state.G_MatchType >= 2; }

void Client::leaveTable(bool closeQuery) { LeaveForLobby(*this, closeQuery); }

void Client::connectingAgain()
{
    // The new-game button unlocked with its picture; the countdown hidden.
    mainWindow.AnNiuLocked[2] = false;
    LoadResGif(at(resourceIds.AnNiuPicIds, 4), PictureResourceType, form.AnNiu(2));
    form.table.Time_Img->hide();
    form.table.Number->hide();
}

} // namespace cpq
