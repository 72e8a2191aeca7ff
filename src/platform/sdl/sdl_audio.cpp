#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

// Enough voices for a cascade of merges; small buffers keep a tap's click on time.
constexpr int kChannels = 16;
constexpr int kBufferSamples = 512;

}  // namespace

SdlAudio::SdlAudio(SoundCatalogue sounds, Log& log) : sounds_(std::move(sounds)), log_(log) {}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (Clip& c : clips_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
    if (open_) return true;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log_.write(std::string("audio: no sound, SDL audio does not start: ") + SDL_GetError());
            return false;
        }
        subsystem_ = true;
    }
    // No format changes allowed: SDL converts to whatever the device wants, so the
    // clips can stay mono 16-bit at one rate.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, kBufferSamples, nullptr, 0) != 0) {
        log_.write(std::string("audio: no sound, no audio device opens: ") + Mix_GetError());
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    for (std::string_view role : sounds_.roles) {
        Clip c{role, sounds_.synthesise(role, kSampleRate), nullptr};
        if (c.samples.empty()) continue;
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * sizeof(std::int16_t)));
        if (c.chunk) clips_.push_back(std::move(c));  // the samples' buffer moves with it
    }
    set_master_volume(volume_);
    return true;
}

void SdlAudio::play(std::string_view role) {
    if (!open_ || volume_ <= 0) return;
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.role == role; });
    if (it == clips_.end()) return;
    if (Mix_PlayChannel(-1, it->chunk, 0) >= 0) ++started_;
}

void SdlAudio::set_master_volume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (open_) Mix_MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}
