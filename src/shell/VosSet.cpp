/*
 * Builds the sound settings window in code and runs its toggles. The constructor creates the four
 * caption plates, toggle 0 and both buttons. load then places the buttons, adds toggles 1-3 and
 * draws each toggle from the current SoundState and seat 0's voice set. A toggle click applies at
 * once through applyToggle and flips that toggle's changed_ flag. Cancel applies each flagged
 * toggle a second time to reverse it, OK only hides, and both clear the flags.
 */
#include "shell/VosSet.h"

#include "media/PictureLoad.h"
#include "media/Sound.h"
#include "platform/Error.h"
#include "platform/Seams.h"

namespace cpq {

namespace {

constexpr double kWindowWidthTwips = 3315;
constexpr double kWindowHeightTwips = 4965;
constexpr double kButtonWidth = 65;
constexpr double kButtonHeight = 30;
constexpr int kFullVolume = 3000;

const QString kMandarin = QStringLiteral("00");
const QString kDialect = QStringLiteral("27");

void setPicture(kit::ImageItem& image, int id) { LoadResGif(id, PictureResourceType, image); }

} // namespace

VosSet::VosSet(SoundState& sound, ISound* dev, IProgramFolder& folder, VosSetHooks hooks)
    : sound_(sound), dev_(dev), folder_(folder), hooks_(std::move(hooks))
{
    // The window description: the background with its four caption plates, the plates'
    // areas, and element 0 of each button array.
    window_.setBorderless(true);
    window_.setGeometry(0, 0, kWindowWidthTwips, kWindowHeightTwips);
    window_.setPicture(designPicture(QStringLiteral("VosSet")));
    for (int i = 0; i < 4; ++i) {
        auto& plate = window_.create<kit::ImageItem>(QStringLiteral("Image1"));
        plate.setStretch(true);
        // The plates stack 56 apart, with tops at 40, 96, 152 and 208.
        plate.setGeometry(16, 40 + 56 * i, 91, 35);
        Image1.set(i, plate);
    }
    auto& toggle = window_.create<kit::ImageItem>(QStringLiteral("Command2"));
    toggle.setOwnCursor(true);
    toggle.setStretch(true);
    Command2.set(0, toggle);
    for (int i = 0; i < 2; ++i) {
        auto& button = window_.create<kit::ImageItem>(QStringLiteral("Command1"));
        button.setOwnCursor(true);
        button.setStretch(true);
        Command1.set(i, button);
    }
    load();
}

void VosSet::load()
{
    kit::ImageItem& ok = Command1(0);
    kit::ImageItem& cancel = Command1(1);
    ok.setGeometry(28, 264, kButtonWidth, kButtonHeight);
    setPicture(ok, PicOk);
    // Cancel starts 1.4 OK widths to the right: 28 + 1.4 × 65 = 119, which leaves a 26 px gap
    // after OK.
    cancel.setGeometry(ok.left() + 1.4 * ok.width(), ok.top(), kButtonWidth, kButtonHeight);
    setPicture(cancel, PicCancel);
    Command1.events().click = [this](int i) { Command1_Click(i); };

    // Elements 1-3 of the toggle array are added here beside element 0 from the constructor, so
    // the loop below can address all four.
    for (int i = 1; i <= 3; ++i)
        Command2.load(i).show();

    for (int i = 0; i < 4; ++i) {
        changed_[static_cast<std::size_t>(i)] = false;
        kit::ImageItem& t = Command2(i);
        const kit::ImageItem& plate = Image1(i);
        // Each toggle sits 20 px right of its plate and 3 px lower; toggle 0 lands at left 16 + 91
        // + 20 = 127, top 43.
        t.setGeometry(plate.left() + plate.width() + 20, plate.top() + 3, kButtonWidth, kButtonHeight);
    }
    Command2.events().click = [this](int i) { Command2_Click(i); };
    // Each toggle shows the setting as it stands now.
    showSetting(0, sound_.isMusicOn);
    showSetting(1, sound_.isSysSoundOn);
    showSetting(2, sound_.isSoundOn);
    setPicture(Command2(3), ownVoiceIsMandarin() ? PicMandarin : PicDialect);
}

void VosSet::showSetting(int toggle, bool on)
{
    setPicture(Command2(toggle), on ? PicSwitchOff : PicSwitchOn);
}

bool VosSet::ownVoiceIsMandarin() const
{
    // Without the hook the own voice counts as dialect, so toggle 3 shows the dialect picture and
    // a click switches to Mandarin.
    if (!hooks_.seatVoice)
        return false;
    const SeatVoiceRef own = hooks_.seatVoice(0);
    return own.voiceSet && *own.voiceSet == kMandarin;
}

bool VosSet::isChanged(int toggle) const { return at(changed_, toggle); }

void VosSet::Command2_Click(int index)
{
    bool& changed = at(changed_, index);
    applyToggle(index);
    changed = !changed;
}

void VosSet::Command1_Click(int index)
{
    if (index != 0 && index != 1)
        return;
    hide();
    // Cancel relies on every case of applyToggle flipping its setting, so applying a flagged
    // toggle once more reverses it.
    if (index == 1) {
        for (int i = 0; i < 4; ++i)
            if (changed_[static_cast<std::size_t>(i)])
                applyToggle(i);
    }
    changed_.fill(false);
}

void VosSet::applyToggle(int index)
{
    switch (index) {
    case 0:
        if (!sound_.isMusicOn) {
            sound_.isMusicOn = true;
            PlayVoice(sound_, dev_, SoundFilePath(sound_, SoundMusic), true);
            SetVoiceVolume(sound_, dev_, kFullVolume);
        } else {
            sound_.isMusicOn = false;
            StopVoice(sound_, dev_);
        }
        showSetting(0, sound_.isMusicOn);
        break;
    case 1:
        sound_.isSysSoundOn = !sound_.isSysSoundOn;
        showSetting(1, sound_.isSysSoundOn);
        break;
    case 2:
        sound_.isSoundOn = !sound_.isSoundOn;
        showSetting(2, sound_.isSoundOn);
        if (hooks_.soundSwitched)
            hooks_.soundSwitched(sound_.isSoundOn);
        break;
    case 3: {
        // The direction comes from seat 0 alone. All three seats are then given the same voice
        // set, whatever each had before.
        const bool toMandarin = !ownVoiceIsMandarin();
        for (int seat = 0; seat < 3 && hooks_.seatVoice; ++seat) {
            SeatVoiceRef v = hooks_.seatVoice(seat);
            if (!v.voiceSet || !v.voiceSub)
                continue;
            *v.voiceSet = toMandarin ? kMandarin : kDialect;
            // Only seats with sex 1 change their sub-code. On the way to Mandarin, "20" becomes
            // "30"; on the way to dialect, the code saved from the server comes back.
            if (toMandarin && *v.voiceSub == QLatin1String("20") && v.sex == 1)
                *v.voiceSub = QStringLiteral("30");
            else if (!toMandarin && v.sex == 1)
                *v.voiceSub = v.savedVoiceSub;
        }
        setPicture(Command2(3), toMandarin ? PicMandarin : PicDialect);
        if (toMandarin)
            sound_.VoiceDir = VoiceFolderPath(folder_, VoiceFolder::Mandarin);
        else
            sound_.VoiceDir = VoiceFolderPath(folder_, hooks_.isSecondEdition && hooks_.isSecondEdition()
                                                           ? VoiceFolder::DialectSecondEdition
                                                           : VoiceFolder::Dialect);
        break;
    }
    default:
        // Any index outside 0..3 throws through throwSubscript.
        throwSubscript(index, 0, 3);
    }
}

} // namespace cpq
