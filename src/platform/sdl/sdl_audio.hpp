// The game's sounds on SDL's audio device: every clip synthesised once when the device
// opens, played by role at the master volume through the game's own mix (mixing::Mixer,
// the page's too), which SDL's audio thread renders. Without an audio device the game
// goes on silently.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/mixing.hpp"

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

    // The mix's figures so far (bus peak, the limiter's work), read under the device's lock.
    mixing::Limiter::Figures figures() const;

private:
    static void render(void* audio, std::uint8_t* stream, int bytes);

    SoundCatalogue sounds_;
    Log& log_;
    std::unique_ptr<mixing::Mixer> mixer_;  // rendered on SDL's audio thread, under its lock
    std::uint32_t device_ = 0;
    double volume_ = 1;
    bool open_ = false;
    bool subsystem_ = false;
    int started_ = 0;
};
