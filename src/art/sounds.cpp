#include "art/sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "art/draw.hpp"

namespace art {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kPeak = 0.708;  // -3 dBFS

// The merges of one drop climb a major scale: "merge" for the first, "merge2" ... "merge8"
// for the multipliers after it.
constexpr std::array<std::string_view, 14> kRoles{"tap",    "lift",   "drop",   "merge",   "merge2",
                                                  "merge3", "merge4", "merge5", "merge6",  "merge7",
                                                  "merge8", "2048",   "refusal", "pop"};
constexpr int kMergeSteps = 8;
constexpr std::array<int, kMergeSteps> kScaleSemitones{0, 2, 4, 5, 7, 9, 11, 12};

// A clip under construction in floating point; every voice adds into it.
struct Clip {
    int rate;
    std::vector<double> s;

    Clip(int sample_rate, double seconds)
        : rate(sample_rate), s(static_cast<std::size_t>(seconds * sample_rate)) {}

    // A tone starting at `start` s, sliding from f0 to f1 Hz over `length` s, with
    // `attack` s of rise and an exponential decay of time constant `decay`;
    // `second` and `third` add those harmonics for a brighter, bell-like colour.
    void tone(double start, double length, double f0, double f1, double amp, double attack, double decay,
              double second = 0, double third = 0) {
        double phase = 0;
        auto first = static_cast<std::size_t>(start * rate);
        auto count = static_cast<std::size_t>(length * rate);
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
            double t = double(i) / rate;
            double f = f0 * std::pow(f1 / f0, t / length);
            phase += kTau * f / rate;
            // The last 5 ms release the tone, so one that ends mid-clip does not click.
            double release = std::min(1.0, (length - t) / 0.005);
            double env = std::min(1.0, t / attack) * std::exp(-t / decay) * release;
            s[first + i] += amp * env *
                            (std::sin(phase) + second * std::sin(2 * phase) + third * std::sin(3 * phase));
        }
    }

    // Noise through a one-pole low-pass (`smooth` 0..1, higher is duller), shaped like tone().
    void noise(double start, double length, double amp, double attack, double decay, double smooth,
               std::uint32_t seed) {
        draw::Scatter rng(seed);
        double low = 0;
        auto first = static_cast<std::size_t>(start * rate);
        auto count = static_cast<std::size_t>(length * rate);
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
            double t = double(i) / rate;
            low = smooth * low + (1 - smooth) * (rng.next() * 2 - 1);
            double release = std::min(1.0, (length - t) / 0.005);
            double env = std::min(1.0, t / attack) * std::exp(-t / decay) * release;
            s[first + i] += amp * env * low;
        }
    }

    // Scales to the common peak and fades both ends, so no clip starts or stops with a click.
    std::vector<std::int16_t> finish() {
        std::size_t fade_in = std::max<std::size_t>(1, rate * 3 / 1000);
        std::size_t fade_out = std::max<std::size_t>(1, rate * 12 / 1000);
        double peak = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            double w = 1;
            if (i < fade_in) w = 0.5 - 0.5 * std::cos(std::numbers::pi * i / fade_in);
            std::size_t from_end = s.size() - 1 - i;
            if (from_end < fade_out) w *= 0.5 - 0.5 * std::cos(std::numbers::pi * from_end / fade_out);
            s[i] *= w;
            peak = std::max(peak, std::abs(s[i]));
        }
        double gain = peak > 0 ? kPeak / peak : 0;
        std::vector<std::int16_t> out(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i] * gain, -1.0, 1.0) * 32767));
        return out;
    }
};

std::vector<std::int16_t> tap(int rate) {
    Clip c(rate, 0.07);
    c.tone(0, 0.07, 1400, 700, 1.0, 0.001, 0.012, 0.2);
    c.noise(0, 0.03, 0.35, 0.0005, 0.005, 0.6, 1);
    return c.finish();
}

std::vector<std::int16_t> lift(int rate) {
    Clip c(rate, 0.13);
    c.tone(0, 0.13, 520, 1180, 1.0, 0.006, 0.06, 0.25, 0.08);
    return c.finish();
}

std::vector<std::int16_t> drop(int rate) {
    Clip c(rate, 0.2);
    c.tone(0, 0.2, 980, 300, 1.0, 0.004, 0.07, 0.2);
    c.noise(0, 0.2, 0.45, 0.02, 0.05, 0.85, 2);
    return c.finish();
}

std::vector<std::int16_t> merge(int rate, int step) {
    // Two bell notes a fifth apart, C6 then G6 for the first merge of a drop, each later
    // merge a step higher up the scale.
    const double up = std::pow(2.0, kScaleSemitones[std::clamp(step, 0, kMergeSteps - 1)] / 12.0);
    Clip c(rate, 0.36);
    c.tone(0, 0.3, 1046.5 * up, 1046.5 * up, 0.8, 0.003, 0.09, 0.35, 0.12);
    c.tone(0.075, 0.285, 1568 * up, 1568 * up, 0.9, 0.003, 0.11, 0.3, 0.1);
    return c.finish();
}

std::vector<std::int16_t> pop(int rate) {
    // A cork-like pop: a quick falling thump under a bright burst of noise.
    Clip c(rate, 0.22);
    c.tone(0, 0.12, 420, 90, 1.0, 0.001, 0.03, 0.3);
    c.noise(0, 0.2, 0.8, 0.0005, 0.04, 0.3, 4);
    c.tone(0.02, 0.2, 2200, 2600, 0.25, 0.002, 0.05);
    return c.finish();
}

std::vector<std::int16_t> triumph(int rate) {
    // C major climbing to the octave, then the chord rings out.
    Clip c(rate, 0.56);
    constexpr std::array kNotes{523.25, 659.25, 783.99, 1046.5};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        double start = 0.07 * i;
        bool last = i + 1 == kNotes.size();
        c.tone(start, 0.56 - start, kNotes[i], kNotes[i], last ? 1.0 : 0.7, 0.004, last ? 0.2 : 0.12, 0.4, 0.15);
    }
    c.tone(0.21, 0.35, 1318.5, 1318.5, 0.35, 0.01, 0.16, 0.2);
    c.noise(0.21, 0.2, 0.06, 0.005, 0.05, 0.2, 3);
    return c.finish();
}

std::vector<std::int16_t> refusal(int rate) {
    // A low double "bonk": a dull buzz with odd harmonics, falling in pitch.
    Clip c(rate, 0.3);
    c.tone(0, 0.13, 190, 150, 1.0, 0.004, 0.05, 0.0, 0.45);
    c.tone(0.13, 0.17, 165, 120, 1.0, 0.004, 0.06, 0.0, 0.45);
    return c.finish();
}

}  // namespace

std::span<const std::string_view> sound_roles() { return kRoles; }

std::string_view merge_sound(long long multiplier) {
    return kRoles[3 + static_cast<std::size_t>(std::clamp<long long>(multiplier, 1, kMergeSteps) - 1)];
}

std::vector<std::int16_t> synthesise(std::string_view role, int sample_rate) {
    if (sample_rate < 8000) return {};
    if (role == "tap") return tap(sample_rate);
    if (role == "lift") return lift(sample_rate);
    if (role == "drop") return drop(sample_rate);
    if (role == "merge") return merge(sample_rate, 0);
    if (role.size() == 6 && role.starts_with("merge") && role[5] >= '2' && role[5] <= '8')
        return merge(sample_rate, role[5] - '1');
    if (role == "pop") return pop(sample_rate);
    if (role == "2048") return triumph(sample_rate);
    if (role == "refusal") return refusal(sample_rate);
    return {};
}

SoundCatalogue sound_catalogue() { return {sound_roles(), synthesise}; }

}  // namespace art
