#pragma once
// The owner of the local player's claims and turn actions.
#include "chat/Chat.h"
#include "claims/ClaimsState.h"
#include "claims/FrmAnDao.h"
#include "connection/Connection.h"
#include "media/ResourceIds.h"
#include "media/Sound.h"
#include "table/Table.h"
#include "table/TableBoard.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace cpq {

// What the claims need of the layers above them; each is set when the client is put
// together and may stay empty in a test (the defaults follow each line).
struct ClaimsHooks {
    std::function<double()> scaleX;                 // 1
    std::function<double()> scaleY;                 // 1
    std::function<bool()> isBossKey;                // false
    std::function<void()> resetTimeoutCount;        // TimeoutCount = 0
    std::function<bool()> isGameOn;                 // AnNiuLocked(2): true
    std::function<bool()> isSecondEdition;          // false
    // The voice file of the seat at a position with the given ending ("02.wav"); empty: none.
    std::function<QString(int pos, const QString& ending)> voiceFile;
    // The own voice set ("27" speaks the show-hand).
    std::function<QString()> ownVoiceSet;
    // The piao choice is awaited (the dispatcher's isPiaoPrompt).
    std::function<void(bool)> setPiaoPrompt;
    // The main window's place and size in twips, over which the show-hand dialog centres.
    std::function<QRectF()> mainWindowRect;
    // The main window, which owns the show-hand dialog (none: unowned).
    std::function<QWidget*()> mainWindowOwner;
    // The score sheet's names in green for a win.
    std::function<void()> winnerNamesGreen;
};

struct Claims;
// The voice file of the seat at position `pos` for a sound code ending in ".wav".
QString SeatVoiceFile(const Claims& c, int pos, const QString& ending);
// The table cleared: no show-hand choice under way, no triplet chosen, the seats' show-hand
// bubbles hidden.
void ClearShowHandChoice(Claims& c);

struct Claims {
    Claims(Table& t, Chat& ch, Connection& l, Platform& p, SoundState& s, const ResourceIds& r)
        : table(t), chat(ch), link(l), platform(p), sound(s), ids(r), board(t)
    {
    }
    Claims(const Claims&) = delete;
    Claims& operator=(const Claims&) = delete;

    Table& table;     // the tiles, the claim buttons and the turn state
    Chat& chat;       // the seats' bubbles Speak, tsSpeak and Words
    Connection& link; // sending, isInGame, isSpectator
    Platform& platform;
    SoundState& sound;
    const ResourceIds& ids;
    TableBoard board;
    ClaimsState state;
    ClaimsHooks hooks;
    std::shared_ptr<FrmAnDao> frmAnDao;         // the show-hand dialog while it is loaded
    std::shared_ptr<FrmAnDao> frmAnDaoUnloaded; // closed, destroyed at the next close

    double scaleX() const { return hooks.scaleX ? hooks.scaleX() : 1.0; }
    double scaleY() const { return hooks.scaleY ? hooks.scaleY() : 1.0; }
    bool isBossKey() const { return hooks.isBossKey && hooks.isBossKey(); }
    std::int16_t countdownStart() const { return link.pump.CountdownStart; }
    bool isInGame() const;
    bool isSpectator() const;
    // Plays a voice file at full volume while the game sound is on; an empty name plays
    // nothing.
    void playVoice(const QString& file);
    // The voice of the seat at a position with the ending, while the game sound is on.
    void playSeatVoice(int pos, const QString& ending);
    // The hint picture img_tip down (and isTipShown cleared) when it is up; up on top.
    void hideTip();
    void showTip();
    void setPiaoPrompt(bool on)
    {
        if (hooks.setPiaoPrompt)
            hooks.setPiaoPrompt(on);
    }
};

} // namespace cpq
