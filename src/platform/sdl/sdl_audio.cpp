#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Small buffers keep a tap's click on time.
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
    if (device_) SDL_CloseAudioDevice(device_);  // the audio thread ends here, before the mixer
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
    if (open_) return true;
    // The clips first, so the audio thread never sees a half-filled mixer.
    auto mixer = std::make_unique<mixing::Mixer>(kSampleRate);
    for (std::string_view role : sounds_.roles) {
        // One per role, empty or not, so a role's number is its place.
        mixer->add_clip(sounds_.synthesise(role, kSampleRate));
    }
    mixer->set_volume(volume_);
    mixer_ = std::move(mixer);
    std::string failed;
    {
        const QuietStderr quiet;
        if (!subsystem_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) subsystem_ = true;
            else failed = std::string("SDL audio does not start: ") + SDL_GetError();
        }
        // No format changes allowed: SDL converts to whatever the device wants, so the
        // mix stays mono, in floating point, at one rate.
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = kBufferSamples;
        want.callback = render;
        want.userdata = this;
        if (subsystem_) {
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (!device_) failed = SDL_GetError();
        }
    }
    if (!failed.empty()) {
        log_.write(kSilent + failed + ")");
        return false;
    }
    open_ = true;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::play(std::string_view role) {
    if (!open_ || volume_ <= 0) return;
    const auto it = std::find(sounds_.roles.begin(), sounds_.roles.end(), role);
    if (it == sounds_.roles.end()) return;
    const Voicing voicing = sounds_.voicing ? sounds_.voicing(role) : Voicing::Free;
    SDL_LockAudioDevice(device_);
    if (mixer_->play(static_cast<int>(it - sounds_.roles.begin()), voicing)) ++started_;
    SDL_UnlockAudioDevice(device_);
}

mixing::Limiter::Figures SdlAudio::figures() const {
    if (!open_) return {};
    SDL_LockAudioDevice(device_);
    const mixing::Limiter::Figures f = mixer_->figures();
    SDL_UnlockAudioDevice(device_);
    return f;
}

void SdlAudio::render(void* audio, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(audio)->mixer_->render(reinterpret_cast<float*>(stream),
                                                  bytes / static_cast<int>(sizeof(float)));
}

void SdlAudio::set_master_volume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (!open_) return;
    SDL_LockAudioDevice(device_);
    mixer_->set_volume(volume_);
    SDL_UnlockAudioDevice(device_);
}
