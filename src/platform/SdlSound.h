#pragma once
// The sound device over SDL2_mixer. Each buffer is one decoded chunk; a playing buffer
// takes a mixer channel of its own, so every buffer plays independently of the others.
//
// Nothing of SDL is loaded or started until the first sound file is read: the libraries
// are opened then (a client whose sound files are missing never loads them), and the
// output device runs only while something plays; it is closed again once every channel
// has been quiet for a while, and opened again by the next play.
#include "platform/SoundDevice.h"

#include <QTimer>

#include <map>
#include <memory>

struct Mix_Chunk;

namespace cpq {

class SdlSound : public ISound {
public:
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool open() override;
    int createBuffer(const QString& path) override;
    bool play(int buffer, bool looping) override;
    bool stop(int buffer) override;
    bool setVolume(int buffer, int hundredthsDb) override;
    bool release(int buffer) override;
    bool isPlaying(int buffer) override;
    int volume(int buffer) override;

    // Whether the output device runs now (for tests: it sleeps while nothing plays).
    bool deviceRunning() const { return deviceOpen_; }
    // Closes the device when nothing plays (its timer does this on its own).
    void sleepWhenQuiet();

    // The mixer volume (0..128) for an attenuation in hundredths of a decibel.
    static int mixerVolume(int hundredthsDb);

    struct Api; // the SDL functions, looked up when the libraries are loaded

private:
    struct Buffer {
        Mix_Chunk* chunk = nullptr;
        int channel = -1; // the channel it last played on
        int hundredthsDb = 0;
    };
    Buffer* find(int buffer);
    bool ownsChannel(const Buffer& b) const;
    bool startDevice();
    void stopDevice();

    bool wanted_ = false;     // open() was called
    bool failed_ = false;     // the libraries or the device could not be brought up
    bool subsystem_ = false;  // SDL's audio subsystem is initialised
    bool deviceOpen_ = false; // the mixer's output device is open
    std::unique_ptr<Api> api_;
    int nextHandle_ = 1;
    std::map<int, Buffer> buffers_;
    QTimer quiet_;
};

} // namespace cpq
