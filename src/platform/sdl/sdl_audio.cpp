#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Enough voices for a cascade of merges; small buffers keep a tap's click on time. The
// first channels are the chain's voices, which no other clip takes.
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
        Mix_SetPostMix(nullptr, nullptr);  // SDL_mixer keeps it past closing, into the next open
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
        // clips can stay mono at one rate, and the mix in floating point never clips
        // before the limiter sees it.
        if (subsystem_ && Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 1, kBufferSamples, nullptr, 0) != 0)
            failed = Mix_GetError();
    }
    if (!failed.empty()) {
        log_.write(kSilent + failed + ")");
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(mixing::ChainVoices::kVoices);
    Mix_Volume(-1, MIX_MAX_VOLUME / mixing::kHeadroom);
    for (std::string_view role : sounds_.roles) {
        const std::vector<std::int16_t> samples = sounds_.synthesise(role, kSampleRate);
        if (samples.empty()) continue;
        Clip c{role, std::vector<float>(samples.size()), nullptr};
        std::transform(samples.begin(), samples.end(), c.samples.begin(), [](std::int16_t s) { return s / 32768.0f; });
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * sizeof(float)));
        if (c.chunk) clips_.push_back(std::move(c));  // the samples' buffer moves with it
    }
    Mix_SetPostMix(limit, this);
    set_master_volume(volume_);
    return true;
}

void SdlAudio::play(std::string_view role) {
    if (!open_ || volume_ <= 0) return;
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.role == role; });
    if (it == clips_.end()) return;
    const Voicing voicing = sounds_.voicing ? sounds_.voicing(role) : Voicing::Free;
    const mixing::ChainVoices::Start start = voicing_.start(voicing);
    for (int v : start.fade)
        if (v != start.voice) voices_[v].fading = true;
    if (start.voice < 0) {
        if (Mix_PlayChannel(-1, it->chunk, 0) >= 0) ++started_;
        return;
    }
    Voice& voice = voices_[start.voice];
    voice.fading = false;
    voice.fresh = true;
    if (Mix_PlayChannel(start.voice, it->chunk, 0) < 0) return;
    ++started_;
    // A channel's effects end with its clip, so each note registers its fade anew.
    Mix_RegisterEffect(start.voice, fade_voice, nullptr, &voice);
}

void SdlAudio::fade_voice(int, void* stream, int bytes, void* data) {
    Voice& voice = *static_cast<Voice*>(data);
    if (voice.fresh.exchange(false)) voice.gain = 1;
    if (!voice.fading && voice.gain == 1) return;
    const float step = static_cast<float>(1.0 / (mixing::kFadeSeconds * kSampleRate));
    float* s = static_cast<float*>(stream);
    for (int i = 0, n = bytes / static_cast<int>(sizeof(float)); i < n; ++i) {
        voice.gain = std::max(0.0f, voice.gain - step);
        s[i] *= voice.gain;
    }
}

void SdlAudio::limit(void* audio, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(audio)->limiter_.process(reinterpret_cast<float*>(stream),
                                                    bytes / static_cast<int>(sizeof(float)));
}

void SdlAudio::set_master_volume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (open_) Mix_MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}
