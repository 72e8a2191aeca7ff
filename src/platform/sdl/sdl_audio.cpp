#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Enough voices for a cascade of merges; small buffers keep a tap's click on time.
constexpr int kChannels = 16;
constexpr int kBufferSamples = 512;

// The sound libraries under SDL (ALSA above all) write a screenful of their own errors
// to standard error when a machine has no sound card. While the device opens, standard
// error goes nowhere; the game says what happened in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

constexpr const char* kSilent = "audio: no sound device opens, so the game runs silent (";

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
    std::string failed;
    {
        const QuietStderr quiet;
        if (!subsystem_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) subsystem_ = true;
            else failed = std::string("SDL audio does not start: ") + SDL_GetError();
        }
        // No format changes allowed: SDL converts to whatever the device wants, so the
        // clips can stay mono 16-bit at one rate.
        if (subsystem_ && Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, kBufferSamples, nullptr, 0) != 0)
            failed = Mix_GetError();
    }
    if (!failed.empty()) {
        log_.write(kSilent + failed + ")");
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
