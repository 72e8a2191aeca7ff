// The end of the sound bus that both backends share: clips mix with headroom, a soft
// limiter keeps the sum below full scale, and the notes of a chain take turns in voices.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio.hpp"

namespace mixing {

// Channels play at 1/kHeadroom and the bus makes it up again before the limiter, so that
// eight clips at full scale sum without clipping anywhere on the way.
inline constexpr int kHeadroom = 8;

// The limiter's curve: unity up to -1.5 dBFS, where no single clip reaches (so a sound
// alone passes untouched and nothing pumps), then a smooth bend that approaches -0.26
// dBFS and never passes it, however loud the sum.
inline constexpr double kKnee = 0.84;
inline constexpr double kCeiling = 0.97;
double soft_limit(double x);

// The limiter as a table over [-range, range] for a wave shaper.
std::vector<float> soft_limit_curve(int points, double range);

// A look-ahead limiter for the desktop's bus: it sees each peak 3 ms before it plays and
// turns the sum down smoothly in time to keep it under kKnee, then lets go over about
// 80 ms; the soft curve after it only catches rounding. A sound that stays under the knee
// passes at unity gain, merely 3 ms later.
class Limiter {
public:
    explicit Limiter(int sample_rate);
    void process(float* samples, int count);

private:
    std::size_t look_;          // look-ahead, in samples
    double release_;            // per-sample step of the let-go
    std::vector<float> delay_;  // the input not yet played, a ring of look_ samples
    std::vector<double> need_;  // the gain each of those samples needs, same ring
    std::vector<double> held_;  // the let-go gain over the look-ahead, for the smoothing
    std::size_t at_ = 0;
    double gain_ = 1, sum_ = 0;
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
        std::vector<int> fade;
    };
    Start start(Voicing voicing);

private:
    int next_ = 0;
};

}  // namespace mixing
