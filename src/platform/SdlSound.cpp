/*
 * Plays sounds through SDL_mixer, which is loaded on demand. open() only records that sound is
 * wanted. The first readable file loads the libraries, opens the device and decodes a chunk, which
 * is kept under a new handle. play() gives a buffer a free mixer channel. A repeating timer closes
 * the device once no channel plays, and the next read or play reopens it. Decoded chunks survive
 * these closings, while the channel each buffer remembers is reset.
 */
#include "platform/SdlSound.h"

#include "platform/LocalFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace cpq {

namespace {
// Channels at each opening, and the step play() grows by when all are busy: for example, 8 busy
// channels become 16.
constexpr int kFirstChannels = 8;
// How long every channel must have been quiet before the device is closed.
constexpr int kQuietMs = 3000;
} // namespace

// The SDL and SDL_mixer functions this device uses, from the libraries opened at run time.
struct SdlSound::Api {
    void* mixer = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_RWFromConstMem) rwFromConstMem = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_Volume) channelVolume = nullptr;
    decltype(&Mix_VolumeChunk) chunkVolume = nullptr;

    ~Api()
    {
        if (mixer)
            dlclose(mixer);
    }

    // Opens SDL_mixer (which brings SDL with it) and looks every function up.
    bool load()
    {
        // dlsym on this handle also searches the library's dependencies, so the SDL functions are
        // found here despite RTLD_LOCAL.
        mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!mixer)
            return false;
        bool ok = true;
        // Every name is still looked up after a failure, but ok stays false once any lookup
        // returns null, so one missing function fails the load.
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(mixer, name));
            ok = ok && fn;
        };
        get(setHint, "SDL_SetHint");
        get(initSubSystem, "SDL_InitSubSystem");
        get(quitSubSystem, "SDL_QuitSubSystem");
        get(rwFromConstMem, "SDL_RWFromConstMem");
        get(openAudio, "Mix_OpenAudio");
        get(closeAudio, "Mix_CloseAudio");
        get(allocateChannels, "Mix_AllocateChannels");
        get(loadWav, "Mix_LoadWAV_RW");
        get(freeChunk, "Mix_FreeChunk");
        get(getChunk, "Mix_GetChunk");
        get(playing, "Mix_Playing");
        get(haltChannel, "Mix_HaltChannel");
        get(playChannelTimed, "Mix_PlayChannelTimed");
        get(channelVolume, "Mix_Volume");
        get(chunkVolume, "Mix_VolumeChunk");
        return ok;
    }
};

// The timer repeats every kQuietMs while the device runs; each tick closes the device only if
// nothing plays.
SdlSound::SdlSound()
{
    quiet_.setInterval(kQuietMs);
    quiet_.callOnTimeout([this] { sleepWhenQuiet(); });
}

SdlSound::~SdlSound()
{
    quiet_.stop();
    // Without api_ nothing of SDL was ever loaded, so there is nothing to free or close.
    if (!api_)
        return;
    for (auto& [handle, b] : buffers_)
        api_->freeChunk(b.chunk);
    buffers_.clear();
    stopDevice();
    if (subsystem_)
        api_->quitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open()
{
    // The device itself starts with the first sound read (see the header).
    wanted_ = true;
    // True before anything is loaded; only after startDevice has recorded a failure does this
    // answer false.
    return !failed_;
}

bool SdlSound::startDevice()
{
    // Runs before each decode and each play: the first call loads the libraries, and later ones
    // reopen a device that was put to sleep.
    if (deviceOpen_)
        return true;
    if (!wanted_ || failed_)
        return false;
    if (!api_) {
        api_ = std::make_unique<Api>();
        if (!api_->load()) {
            api_.reset();
            // failed_ is never cleared, so once loading, initialisation or opening fails, every
            // later call gives up without retrying.
            failed_ = true;
            return false;
        }
    }
    if (!subsystem_) {
        // SDL would install its own SIGINT and SIGTERM handlers, which nothing here reads:
        // the client handles those signals itself.
        api_->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (api_->initSubSystem(SDL_INIT_AUDIO) != 0) {
            failed_ = true;
            return false;
        }
        subsystem_ = true;
    }
    // The same format every time, so chunks decoded for an earlier opening still fit.
    if (api_->openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        failed_ = true;
        return false;
    }
    api_->allocateChannels(kFirstChannels);
    deviceOpen_ = true;
    // The countdown starts here too, so a device opened only to decode a buffer closes again at
    // the next tick if nothing plays.
    quiet_.start();
    return true;
}

void SdlSound::stopDevice()
{
    if (!deviceOpen_)
        return;
    api_->closeAudio();
    deviceOpen_ = false;
    quiet_.stop();
    for (auto& [handle, b] : buffers_)
        b.channel = -1; // the channels went with the device
}

void SdlSound::sleepWhenQuiet()
{
    // playing(-1) counts the busy channels; only at 0 is the device closed, so a looping sound
    // keeps it open.
    if (deviceOpen_ && api_->playing(-1) == 0)
        stopDevice();
}

int SdlSound::createBuffer(const QString& path)
{
    if (!wanted_ || failed_ || path.isEmpty())
        return 0;
    // A missing or unreadable file gives an empty array, so 0 is returned before startDevice and
    // the libraries are never loaded for it.
    const QByteArray data = readRegularFile(path).value_or(QByteArray());
    if (data.isEmpty() || !startDevice())
        return 0;
    SDL_RWops* rw = api_->rwFromConstMem(data.constData(), static_cast<int>(data.size()));
    if (!rw)
        return 0;
    Mix_Chunk* chunk = api_->loadWav(rw, 1); // copies the samples; frees rw
    if (!chunk)
        return 0;
    // Handles start at 1 and only grow, so a released handle is not handed out again and 0 stays
    // "no buffer".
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
    // The channel a buffer last used may since have gone to another buffer; checking that it still
    // holds this chunk and still plays avoids halting someone else's sound.
    return deviceOpen_ && b.channel >= 0 && api_->getChunk(b.channel) == b.chunk && api_->playing(b.channel);
}

bool SdlSound::play(int buffer, bool looping)
{
    Buffer* b = find(buffer);
    if (!b || !startDevice())
        return false;
    // A buffer already playing is restarted rather than played twice at once.
    if (ownsChannel(*b))
        api_->haltChannel(b->channel);
    // Channel -1 lets the mixer pick a free channel; loops -1 repeats forever, 0 plays once; ticks
    // -1 sets no time limit.
    int ch = api_->playChannelTimed(-1, b->chunk, looping ? -1 : 0, -1);
    if (ch < 0) {
        // Every channel is busy: make room and try once more.
        api_->allocateChannels(api_->allocateChannels(-1) + kFirstChannels);
        ch = api_->playChannelTimed(-1, b->chunk, looping ? -1 : 0, -1);
    }
    if (ch < 0)
        return false;
    // The channel goes to full volume every time; the buffer's attenuation sits on the chunk, so
    // it follows the buffer onto any channel.
    api_->channelVolume(ch, MIX_MAX_VOLUME);
    b->channel = ch;
    quiet_.start(); // the quiet time counts from the last play
    return true;
}

bool SdlSound::stop(int buffer)
{
    Buffer* b = find(buffer);
    if (!b)
        return false;
    // True even when nothing was playing; only an unknown handle fails.
    if (ownsChannel(*b))
        api_->haltChannel(b->channel);
    return true;
}

int SdlSound::mixerVolume(int hundredthsDb)
{
    const int h = std::clamp(hundredthsDb, -10000, 0);
    // For example, -2000 gives 10^-1 = 0.1 and lround(12.8) = 13; 0 gives 128; -10000 gives
    // 0.00128, which rounds to 0.
    const double gain = std::pow(10.0, h / 2000.0);
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

bool SdlSound::setVolume(int buffer, int hundredthsDb)
{
    Buffer* b = find(buffer);
    // Out-of-range values are refused rather than clamped. A found buffer implies api_ is loaded,
    // because createBuffer made it after startDevice succeeded.
    if (!b || hundredthsDb < -10000 || hundredthsDb > 0)
        return false;
    b->hundredthsDb = hundredthsDb;
    api_->chunkVolume(b->chunk, mixerVolume(hundredthsDb));
    return true;
}

bool SdlSound::release(int buffer)
{
    auto it = buffers_.find(buffer);
    if (it == buffers_.end())
        return false;
    if (ownsChannel(it->second))
        api_->haltChannel(it->second.channel);
    api_->freeChunk(it->second.chunk);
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
    // An unknown handle reads as 0, the same as a buffer at full volume.
    return b ? b->hundredthsDb : 0;
}

} // namespace cpq
