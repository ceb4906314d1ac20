#pragma once
// A sound device that keeps its buffers in memory: a file makes a buffer when it exists.
// Switches make the device absent or make its calls fail.
#include "platform/SoundDevice.h"

#include <QFile>

#include <map>
#include <vector>

namespace cpq::test {

class FakeSound : public ISound {
public:
    struct Buffer {
        QString path;
        bool playing = false;
        bool looping = false;
        int hundredthsDb = 0;
    };

    bool hasDevice = true;   // open() answers this
    bool callsFail = false;  // stop, setVolume and release refuse
    bool isOpen = false;
    std::map<int, Buffer> buffers; // the live ones
    std::vector<QString> played;   // every file played, in order

    bool open() override { return isOpen = hasDevice; }
    int createBuffer(const QString& path) override
    {
        if (!isOpen || path.isEmpty() || !QFile::exists(path))
            return 0;
        buffers[next_] = Buffer{path};
        return next_++;
    }
    bool play(int b, bool looping) override
    {
        auto it = buffers.find(b);
        if (it == buffers.end())
            return false;
        it->second.playing = true;
        it->second.looping = looping;
        played.push_back(it->second.path);
        return true;
    }
    bool stop(int b) override
    {
        auto it = buffers.find(b);
        if (it == buffers.end() || callsFail)
            return false;
        it->second.playing = false;
        return true;
    }
    bool setVolume(int b, int h) override
    {
        auto it = buffers.find(b);
        if (it == buffers.end() || callsFail)
            return false;
        it->second.hundredthsDb = h;
        return true;
    }
    bool release(int b) override { return !callsFail && buffers.erase(b) == 1; }
    bool isPlaying(int b) override
    {
        auto it = buffers.find(b);
        return it != buffers.end() && it->second.playing;
    }
    int volume(int b) override
    {
        auto it = buffers.find(b);
        return it == buffers.end() ? 0 : it->second.hundredthsDb;
    }

private:
    int next_ = 1;
};

} // namespace cpq::test
