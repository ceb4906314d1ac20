#pragma once
// The sound device: whole-file buffers that play once or looping, each with its own volume.
//
// A buffer is named by a positive handle; 0 is "no buffer". Calls that act on a buffer
// answer false when the device refuses them (the caller decides what a failure means);
// a handle that is unknown or already released is such a failure.
#include <QString>

namespace cpq {

class ISound {
public:
    virtual ~ISound() = default;

    // Opens the default output device. False when there is none.
    virtual bool open() = 0;
    // Reads the whole file into a new buffer. 0 when the file is missing or unreadable,
    // its data is not a sound the device can play, or no device is open.
    virtual int createBuffer(const QString& path) = 0;
    virtual bool play(int buffer, bool looping) = 0;
    // Stops playing; the next play starts from the beginning.
    virtual bool stop(int buffer) = 0;
    // Attenuation in hundredths of a decibel: 0 full volume, -10000 silence.
    virtual bool setVolume(int buffer, int hundredthsDb) = 0;
    virtual bool release(int buffer) = 0;

    // What the device is doing, for the settings window and for tests.
    virtual bool isPlaying(int buffer) = 0;
    virtual int volume(int buffer) = 0;
};

} // namespace cpq
