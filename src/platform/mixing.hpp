// The game's whole mix, one piece of code for every backend: the desktop runs it on
// SDL's audio thread, the page in an AudioWorklet. Clips play into channels, the notes
// of a chain take turns in voices of their own, and a look-ahead limiter keeps the bus
// below its ceiling.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.hpp"

namespace mixing {

// The limiter turns the bus down to keep it under kThreshold (-1.5 dBFS), and a soft
// curve after it bends whatever is left (rounding, a peak between samples' gains) so
// that nothing ever passes kCeiling (-1 dBFS). Below the threshold it changes nothing.
inline constexpr double kThreshold = 0.84;
inline constexpr double kCeiling = 0.891;
double soft_limit(double x);

// A look-ahead limiter: it sees each peak 3 ms before it plays and turns the bus down
// smoothly in time to keep it under kThreshold, then lets go over about 80 ms. A bus that
// stays under the threshold passes at unity gain, merely 3 ms later.
class Limiter {
public:
    explicit Limiter(int sample_rate);
    void process(float* samples, int count);

    // What it has seen since it was made: the loudest sample of the bus coming in, the
    // least gain it applied, and how many samples it turned down by 0.1 dB or more.
    struct Figures {
        double bus_peak = 0;
        double least_gain = 1;
        long long limited = 0;
        long long samples = 0;
    };
    const Figures& figures() const { return figures_; }

private:
    std::size_t look_;          // look-ahead, in samples
    double release_;            // per-sample step of the let-go
    std::vector<float> delay_;  // the input not yet played, a ring of look_ samples
    std::vector<double> need_;  // the gain each of those samples needs, same ring
    std::vector<double> held_;  // the let-go gain over the look-ahead, for the smoothing
    std::size_t at_ = 0;
    double gain_ = 1, sum_ = 0;
    Figures figures_;
};

// A faded voice goes quiet over this long: quick, but no click.
inline constexpr double kFadeSeconds = 0.02;

// Which voice a play takes and which voices it fades. A chain note takes the next of
// kVoices in turn and fades the one two notes before it, so at most two chain notes ring
// together and a third fades out; a fanfare fades them all; any other clip takes no voice.
class ChainVoices {
public:
    static constexpr int kVoices = 3;
    struct Start {
        int voice = -1;  // -1: any free channel
        std::array<int, kVoices> fade{};
        int fades = 0;
    };
    Start start(Voicing voicing);

private:
    int next_ = 0;
};

// The mix: clips by number, played at the master volume into kChannels channels (the
// first kVoices are the chain's voices, which no other clip takes), summed and limited.
// A play with every free channel busy is dropped. Not thread-safe: a backend that plays
// from one thread and renders on another holds a lock around each call.
class Mixer {
public:
    static constexpr int kChannels = 16;

    explicit Mixer(int sample_rate);
    int sample_rate() const { return rate_; }

    // Keeps a mono clip of 16-bit samples at the mixer's rate; returns its number. Clips
    // are kept as 16-bit samples, as they are made: half the memory of floats.
    int add_clip(std::vector<std::int16_t> samples);
    // Gives clip `clip` its samples, for a clip whose number was kept before it was made
    // (an empty clip plays as silence until then). A channel playing it stops.
    void set_clip(int clip, std::vector<std::int16_t> samples);
    // Starts clip `clip`, and says whether it did: not for a clip there is none such of,
    // nor at volume 0, nor with every free channel busy.
    bool play(int clip, Voicing voicing);
    // 0 silent .. 1 full; it applies at once to what plays.
    void set_volume(double volume);
    // The next `count` samples of the mix.
    void render(float* out, int count);
    const Limiter::Figures& figures() const { return limiter_.figures(); }
    int playing() const;

private:
    struct Channel {
        int clip = -1;  // -1: free
        std::size_t at = 0;
        float gain = 1;
        float fade = 0;  // taken from the gain every sample while it fades
    };
    int rate_;
    std::vector<std::vector<std::int16_t>> clips_;
    std::array<Channel, kChannels> channels_{};
    ChainVoices voices_;
    Limiter limiter_;
    float volume_ = 1;
};

}  // namespace mixing
