/*
 * Helpers of Claims. They read the game and spectator flags from the connection and play a seat's
 * voice through the voiceFile hook only while sound is on. They keep isTipShown in step with the
 * hint picture and reset the show-hand choice when the table clears.
 */
#include "claims/Claims.h"

namespace cpq {

bool Claims::isInGame() const { return link.pump.isInGame; }
bool Claims::isSpectator() const { return link.commandLine.isSpectator; }

void Claims::playVoice(const QString& file) { PlayVoiceOnce(sound, platform.sound, file); }

void Claims::playSeatVoice(int pos, const QString& ending)
{
    if (!sound.isSoundOn)
        return;
    // Without a voiceFile hook the name is empty, so playVoice plays nothing.
    playVoice(hooks.voiceFile ? hooks.voiceFile(pos, ending) : QString());
}

void Claims::hideTip()
{
    if (!state.isTipShown)
        return;
    state.isTipShown = false;
    table.view.img_tip->hide();
}

void Claims::showTip()
{
    table.view.img_tip->showInFront();
    state.isTipShown = true;
}

QString SeatVoiceFile(const Claims& c, int pos, const QString& ending)
{
    const UserDetail& u = at(c.table.state.Detail, pos);
    QString code = ending;
    // Removes the last four characters, so "02.wav" becomes the code "02". The ending must carry
    // the four-character extension.
    code.chop(4); // ".wav"
    return VoiceFile(c.sound, u.voiceset, u.voicesub, u.sex, u.voicevariant, code);
}

void ClearShowHandChoice(Claims& c)
{
    c.state.isShowHandChoosing = false;
    c.state.AnDaoChosenCount = 0;
    c.state.AnDaoChosen = {};
    for (int i = 0; i < 3; ++i)
        c.chat.view.tsSpeak(i).hide();
}

} // namespace cpq
