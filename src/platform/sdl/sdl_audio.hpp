// The game's sounds through SDL_mixer: every clip synthesised once when the device
// opens, played by role at the master volume. The channels mix in floating point with
// headroom, and a limiter after the mix keeps the sum below full scale; the notes of
// a chain take turns in voices of their own. Without an audio device the game goes on
// silently.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/mixing.hpp"

struct Mix_Chunk;

class SdlAudio : public Audio {
public:
    static constexpr int kSampleRate = 44100;

    SdlAudio(SoundCatalogue sounds, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default audio device and makes the clips. Until then, and when no device
    // opens (one line goes to the log), every play is silent.
    bool open();
    bool is_open() const { return open_; }

    // Nothing at all is started while the master volume is 0, nor for an unknown role.
    void play(std::string_view role) override;
    void set_master_volume(double volume) override;
    double master_volume() const override { return volume_; }

    // Clips started so far.
    int started() const { return started_; }

private:
    struct Clip {
        std::string_view role;
        std::vector<float> samples;  // the chunk plays from these
        Mix_Chunk* chunk = nullptr;
    };
    // A chain voice's fade, run on the audio thread over the channel's own samples.
    struct Voice {
        std::atomic<bool> fresh{false};   // a new note started: full gain again
        std::atomic<bool> fading{false};  // asked to fade out
        float gain = 1;                   // the audio thread's alone
    };
    static void fade_voice(int channel, void* stream, int bytes, void* voice);
    static void limit(void* unused, std::uint8_t* stream, int bytes);

    SoundCatalogue sounds_;
    Log& log_;
    std::vector<Clip> clips_;
    mixing::ChainVoices voicing_;
    mixing::Limiter limiter_{kSampleRate};  // the audio thread's alone
    std::array<Voice, mixing::ChainVoices::kVoices> voices_;
    double volume_ = 1;
    bool open_ = false;
    bool subsystem_ = false;
    int started_ = 0;
};
