#pragma once
// The sound device over SDL2_mixer. Each buffer is one decoded chunk; a playing buffer
// takes a mixer channel of its own, so every buffer plays independently of the others.
#include "platform/SoundDevice.h"

#include <map>

struct Mix_Chunk;

namespace cpq {

class SdlSound : public ISound {
public:
    SdlSound() = default;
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

    // The mixer volume (0..128) for an attenuation in hundredths of a decibel.
    static int mixerVolume(int hundredthsDb);

private:
    struct Buffer {
        Mix_Chunk* chunk = nullptr;
        int channel = -1; // the channel it last played on
        int hundredthsDb = 0;
    };
    Buffer* find(int buffer);
    bool ownsChannel(const Buffer& b) const;

    bool open_ = false;
    int nextHandle_ = 1;
    std::map<int, Buffer> buffers_;
};

} // namespace cpq
