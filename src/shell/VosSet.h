#pragma once
// The sound settings window: switches the background music, the system sound and the game
// sound on and off and chooses between Mandarin and dialect voices. Every click takes
// effect at once; OK hides the window and keeps the changes, Cancel hides it and undoes
// every change made since it was last closed. Nothing is written to disk.
//
// One instance per run, created on first use and afterwards only hidden and shown.
#include "platform/kit/Kit.h"

#include <QString>

#include <array>
#include <functional>

namespace cpq {

class ISound;
class IProgramFolder;
struct SoundState;

// The voice fields of one seat's user detail that the window switches.
struct SeatVoiceRef {
    QString* voiceSet = nullptr;  // "00" Mandarin, "27" dialect
    QString* voiceSub = nullptr;
    QString savedVoiceSub;        // the sub-code as the server sent it
    int sex = 0;
};

struct VosSetHooks {
    // The three seats' voice fields, seat 0 the own seat.
    std::function<SeatVoiceRef(int seat)> seatVoice;
    // The login reply marked the second edition (its dialect voices lie elsewhere).
    std::function<bool()> isSecondEdition;
    // Told the new game-sound setting after every switch; the caller passes it on to the
    // props plug-in (rec_state 1) while props are on.
    std::function<void(bool isSoundOn)> soundSwitched;
};

class VosSet {
public:
    // The toggle pictures.
    static constexpr int PicOk = 130;
    static constexpr int PicCancel = 132;
    static constexpr int PicSwitchOff = 134; // shown while a setting is on
    static constexpr int PicSwitchOn = 135;  // shown while a setting is off
    static constexpr int PicDialect = 136;
    static constexpr int PicMandarin = 137;

    VosSet(SoundState& sound, ISound* dev, IProgramFolder& folder, VosSetHooks hooks);

    kit::Window& window() { return window_; }
    void show() { window_.show(); }
    void hide() { window_.hide(); }
    bool isVisible() const { return window_.isVisible(); }

    // The caption plates' areas, the four toggles, and OK (0) and Cancel (1).
    kit::ControlArray<kit::ImageItem> Image1{QStringLiteral("Image1")};
    kit::ControlArray<kit::ImageItem> Command2{QStringLiteral("Command2")};
    kit::ControlArray<kit::ImageItem> Command1{QStringLiteral("Command1")};

    // Applies toggle 0..3 at once and marks it changed (twice counts as unchanged).
    void Command2_Click(int index);
    // Hides the window; Cancel first undoes the changed toggles.
    void Command1_Click(int index);

    bool isChanged(int toggle) const;

private:
    void load();
    void applyToggle(int index);
    void showSetting(int toggle, bool on);
    bool ownVoiceIsMandarin() const;

    SoundState& sound_;
    ISound* dev_;
    IProgramFolder& folder_;
    VosSetHooks hooks_;
    kit::Window window_{QStringLiteral("VosSet"), kit::Unit::Pixel};
    std::array<bool, 4> changed_{};
};

} // namespace cpq
