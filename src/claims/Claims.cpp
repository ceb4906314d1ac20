#include "claims/Claims.h"

namespace cpq {

bool Claims::isInGame() const { return link.pump.isInGame; }
bool Claims::isSpectator() const { return link.commandLine.isSpectator; }

void Claims::playVoice(const QString& file)
{
    if (!sound.isSoundOn)
        return;
    PlayVoice(sound, platform.sound, file, false);
    SetVoiceVolume(sound, platform.sound, 3000);
}

void Claims::playSeatVoice(int pos, const QString& ending)
{
    if (!sound.isSoundOn)
        return;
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
    table.view.img_tip->bringToFront();
    table.view.img_tip->show();
    state.isTipShown = true;
}

} // namespace cpq
