#include "platform/SdlSound.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace cpq {

namespace {
constexpr int kFirstChannels = 8;
}

SdlSound::~SdlSound()
{
    if (!open_)
        return;
    for (auto& [handle, b] : buffers_)
        Mix_FreeChunk(b.chunk);
    buffers_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open()
{
    if (open_)
        return true;
    // SDL would install its own SIGINT and SIGTERM handlers, which nothing here reads: the
    // client handles those signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kFirstChannels);
    open_ = true;
    return true;
}

int SdlSound::createBuffer(const QString& path)
{
    if (!open_ || path.isEmpty())
        return 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = f.readAll();
    if (data.isEmpty())
        return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data.constData(), static_cast<int>(data.size()));
    if (!rw)
        return 0;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1); // copies the samples; frees rw
    if (!chunk)
        return 0;
    const int handle = nextHandle_++;
    buffers_[handle] = Buffer{chunk, -1, 0};
    return handle;
}

SdlSound::Buffer* SdlSound::find(int buffer)
{
    auto it = buffers_.find(buffer);
    return it == buffers_.end() ? nullptr : &it->second;
}

bool SdlSound::ownsChannel(const Buffer& b) const
{
    return b.channel >= 0 && Mix_GetChunk(b.channel) == b.chunk && Mix_Playing(b.channel);
}

bool SdlSound::play(int buffer, bool looping)
{
    Buffer* b = find(buffer);
    if (!b)
        return false;
    if (ownsChannel(*b))
        Mix_HaltChannel(b->channel);
    int ch = Mix_PlayChannel(-1, b->chunk, looping ? -1 : 0);
    if (ch < 0) {
        // Every channel is busy: make room and try once more.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) + kFirstChannels);
        ch = Mix_PlayChannel(-1, b->chunk, looping ? -1 : 0);
    }
    if (ch < 0)
        return false;
    Mix_Volume(ch, MIX_MAX_VOLUME);
    b->channel = ch;
    return true;
}

bool SdlSound::stop(int buffer)
{
    Buffer* b = find(buffer);
    if (!b)
        return false;
    if (ownsChannel(*b))
        Mix_HaltChannel(b->channel);
    return true;
}

int SdlSound::mixerVolume(int hundredthsDb)
{
    const int h = std::clamp(hundredthsDb, -10000, 0);
    const double gain = std::pow(10.0, h / 2000.0);
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

bool SdlSound::setVolume(int buffer, int hundredthsDb)
{
    Buffer* b = find(buffer);
    if (!b || hundredthsDb < -10000 || hundredthsDb > 0)
        return false;
    b->hundredthsDb = hundredthsDb;
    Mix_VolumeChunk(b->chunk, mixerVolume(hundredthsDb));
    return true;
}

bool SdlSound::release(int buffer)
{
    auto it = buffers_.find(buffer);
    if (it == buffers_.end())
        return false;
    if (ownsChannel(it->second))
        Mix_HaltChannel(it->second.channel);
    Mix_FreeChunk(it->second.chunk);
    buffers_.erase(it);
    return true;
}

bool SdlSound::isPlaying(int buffer)
{
    Buffer* b = find(buffer);
    return b && ownsChannel(*b);
}

int SdlSound::volume(int buffer)
{
    Buffer* b = find(buffer);
    return b ? b->hundredthsDb : 0;
}

} // namespace cpq
