#include "art/sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "art/draw.hpp"
#include "art/loudness.hpp"
#include "platform/mixing.hpp"

namespace art {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// How loud each clip plays: its loudness heard alone (art::loudness), in LUFS. The moves
// set the level, where a merge has always sat (-16 on the meter of old, which slid its
// block along every sample; -17.75 on the standard's 100 ms steps); the other roles stand
// around them.
constexpr double kMoves = -17.75;
struct Level {
    std::string_view role;  // a role, or with a '*' the start of a family of roles
    double lufs;
};
constexpr std::array kLevels{
    Level{"tap", kMoves - 6},     // UI taps and landings: under the moves, as they come often and on a merge's heels
    Level{"deal*", kMoves - 9},   // the deal's landings, two dozen in two seconds: a patter under it all
    Level{"lift", kMoves - 2},    // a move: under the merge it may lead to
    Level{"drop", kMoves - 2},    // a move
    Level{"refusal", kMoves},     // a refused drop says so as plainly as a merge, not louder
    Level{"merge", kMoves},       // the first merge of a drop: the level everything stands by
    Level{"merge*", kMoves - 7},  // the merges after it come every two frames and add up: each softer
    Level{"sweep*", kMoves - 6},  // the board sweep's notes, dozens in a row: well under the fanfare
    Level{"pop", kMoves},         // the Popper takes a chip away: a move like the others
    Level{"2048", kMoves + 6},    // "2048", also the new-best fanfare: the top moment, over the chain it crowns
};

// No clip peaks above this, a little under the bus limiter's threshold, so a clip alone
// passes the limiter untouched.
constexpr double kMaxPeak = 0.79;  // -2 dBFS
static_assert(kMaxPeak < mixing::kThreshold);

// Partials above this are left out: they add only harshness (and alias at low rates).
constexpr double kTopPartial = 8000;

// The merges of one drop climb a major scale from C6: "merge" for the first, "merge2" ...
// "merge8" for the multipliers after it. The sweep's ladder runs in semitones from G4 to
// C8; a short sweep takes the scale's notes from it, on through the octave above.
constexpr double kC6 = 1046.5;
constexpr int kMergeSteps = 8;
constexpr std::array<int, 15> kScaleSemitones{0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
constexpr int kSweepNotes = 42;
constexpr int kSweepC6 = 17;  // sweep1 is G4, 17 semitones below C6
// The deal's landings take turns among a few knocks of different pitch.
constexpr int kDealKnocks = 5;

struct Roles {
    std::vector<std::string> names;
    std::vector<std::string_view> views;
    Roles() {
        names = {"tap", "lift", "drop", "merge", "merge2", "merge3", "merge4", "merge5",
                 "merge6", "merge7", "merge8", "2048", "refusal", "pop"};
        for (int i = 1; i <= kSweepNotes; ++i) names.push_back("sweep" + std::to_string(i));
        for (int i = 1; i <= kDealKnocks; ++i) names.push_back("deal" + std::to_string(i));
        views.assign(names.begin(), names.end());
    }
};
const Roles& roles() {
    static const Roles r;
    return r;
}
constexpr std::size_t kFirstMerge = 3;
constexpr std::size_t kFirstSweep = 14;
constexpr std::size_t kFirstDeal = kFirstSweep + kSweepNotes;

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
        const double top = std::min(kTopPartial, 0.45 * rate);
        // The frequency glides and the envelope decays by the same factor every sample.
        const double glide = std::pow(f1 / f0, 1.0 / (length * rate)), fall = std::exp(-1.0 / (decay * rate));
        double phase = 0, f = f0, decayed = 1;
        // A steady tone turns its phase by the same step every sample: a rotation, with no
        // sine to take.
        const double step = kTau * f0 / rate, turn_cos = std::cos(step), turn_sin = std::sin(step);
        double sine = 0, cosine = 1;
        auto first = static_cast<std::size_t>(start * rate);
        auto count = static_cast<std::size_t>(length * rate);
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i, f *= glide, decayed *= fall) {
            double t = double(i) / rate;
            if (f0 == f1) {
                const double c = cosine * turn_cos - sine * turn_sin;
                sine = sine * turn_cos + cosine * turn_sin;
                cosine = c;
            } else {
                phase += kTau * f / rate;
                sine = std::sin(phase), cosine = std::cos(phase);
            }
            // The last 5 ms release the tone, so one that ends mid-clip does not click.
            double release = std::min(1.0, (length - t) / 0.005);
            double env = std::min(1.0, t / attack) * decayed * release;
            // The harmonics from the fundamental's sine and cosine: sin 2x = 2 sin x cos x,
            // sin 3x = 3 sin x - 4 sin^3 x.
            double v = f < top ? sine : 0;
            if (2 * f < top) v += second * 2 * sine * cosine;
            if (3 * f < top) v += third * (3 * sine - 4 * sine * sine * sine);
            s[first + i] += amp * env * v;
        }
    }

    // Noise through a one-pole low-pass at `cutoff` Hz, shaped like tone().
    void noise(double start, double length, double amp, double attack, double decay, double cutoff,
               std::uint32_t seed) {
        draw::Scatter rng(seed);
        const double smooth = std::exp(-kTau * std::min(cutoff, 0.45 * rate) / rate);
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

    // Fades both ends, so no clip starts or stops with a click, and brings the clip to
    // `lufs`, or as near as it comes without peaking above kMaxPeak.
    std::vector<std::int16_t> finish(double lufs) {
        std::size_t fade_in = std::max<std::size_t>(1, rate * 3 / 1000);
        std::size_t fade_out = std::max<std::size_t>(1, rate * 12 / 1000);
        double peak = 0;
        std::vector<float> heard(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            double w = 1;
            if (i < fade_in) w = 0.5 - 0.5 * std::cos(std::numbers::pi * i / fade_in);
            std::size_t from_end = s.size() - 1 - i;
            if (from_end < fade_out) w *= 0.5 - 0.5 * std::cos(std::numbers::pi * from_end / fade_out);
            s[i] *= w;
            peak = std::max(peak, std::abs(s[i]));
            heard[i] = static_cast<float>(s[i]);
        }
        if (peak <= 0) return std::vector<std::int16_t>(s.size());
        const double gain = std::min(std::pow(10.0, (lufs - loudness(heard, rate)) / 20), kMaxPeak / peak);
        std::vector<std::int16_t> out(s.size());
        for (std::size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i] * gain, -1.0, 1.0) * 32767));
        return out;
    }
};

Clip tap(int rate) {
    // A short wooden knock: a falling click over a little body.
    Clip c(rate, 0.14);
    c.tone(0, 0.14, 1300, 650, 1.0, 0.001, 0.055, 0.25);
    c.tone(0, 0.12, 300, 200, 0.45, 0.001, 0.05);
    c.noise(0, 0.03, 0.3, 0.0005, 0.006, 3500, 1);
    return c;
}

Clip deal(int rate, int knock) {
    // A light tick of wood on wood, a little higher or lower for each knock: a chip
    // settling into its column as the board is dealt.
    constexpr std::array kPitch{1.0, 1.19, 0.89, 1.33, 1.06};
    const double p = kPitch[static_cast<std::size_t>(knock) % kPitch.size()];
    Clip c(rate, 0.08);
    c.tone(0, 0.08, 1900 * p, 1500 * p, 1.0, 0.0008, 0.02, 0.2);
    c.tone(0, 0.06, 620 * p, 480 * p, 0.5, 0.0008, 0.018);
    c.noise(0, 0.015, 0.25, 0.0005, 0.004, 5000, 5 + static_cast<std::uint32_t>(knock));
    return c;
}

Clip lift(int rate) {
    Clip c(rate, 0.16);
    c.tone(0, 0.16, 520, 1180, 1.0, 0.006, 0.12, 0.25, 0.08);
    return c;
}

Clip drop(int rate) {
    Clip c(rate, 0.22);
    c.tone(0, 0.22, 980, 300, 1.0, 0.004, 0.07, 0.2);
    c.noise(0, 0.22, 0.45, 0.02, 0.04, 1100, 2);
    return c;
}

Clip bell(int rate, int semitones) {
    // Two bell notes a fifth apart, `semitones` above C6 then its fifth 50 ms later. A
    // lower bell rings a little longer, as a larger bell would.
    const double f = kC6 * std::pow(2.0, semitones / 12.0);
    const double ring = std::max(1.0, std::sqrt(kC6 / f));
    Clip c(rate, 0.36);
    c.tone(0, 0.3, f, f, 0.8, 0.003, 0.16 * ring, 0.35, 0.12);
    c.tone(0.05, 0.31, 1.5 * f, 1.5 * f, 0.7, 0.003, 0.18 * ring, 0.3, 0.1);
    return c;
}

Clip pop(int rate) {
    // A soft, round pop: a falling tonal thump with a dull puff of air at its start.
    Clip c(rate, 0.32);
    c.tone(0, 0.31, 900, 260, 1.0, 0.001, 0.18, 0.5, 0.25);
    c.tone(0, 0.16, 180, 80, 0.35, 0.001, 0.045);
    c.noise(0, 0.03, 0.35, 0.0005, 0.008, 1500, 4);
    return c;
}

Clip triumph(int rate) {
    // After a breath, so the chain's last notes have faded: a bugle's call up C major from
    // C5, each note handing over to the next, and the octave held bright for most of a
    // second. One note at a time keeps its peaks low for its loudness, so the top moment
    // can stand well over the chain it crowns without leaning on the limiter.
    Clip c(rate, 1.0);
    constexpr std::array kNotes{523.25, 659.25, 783.99};
    constexpr double kBreath = 0.04, kStep = 0.08;
    for (std::size_t i = 0; i < kNotes.size(); ++i)
        c.tone(kBreath + kStep * i, kStep + 0.01, kNotes[i], kNotes[i], 0.7, 0.004, 0.12, 0.4, 0.15);
    const double top = kBreath + kStep * kNotes.size();
    c.tone(top, 1.0 - top, 1046.5, 1046.5, 1.0, 0.006, 0.9, 0.45, 0.2);
    c.tone(top, 1.0 - top, 1568.0, 1568.0, 0.12, 0.02, 0.6, 0.2);
    c.noise(top, 0.25, 0.04, 0.005, 0.06, 4000, 3);
    return c;
}

Clip refusal(int rate) {
    // A double "bonk", falling: the low pitch of a dull buzz is heard from its harmonics,
    // which a phone's small speaker plays, rather than from a fundamental it cannot.
    Clip c(rate, 0.3);
    const auto bonk = [&](double start, double length, double f0, double f1, double decay) {
        c.tone(start, length, f0, f1, 0.25, 0.004, decay);
        c.tone(start, length, 2 * f0, 2 * f1, 0.6, 0.004, decay, 0.0, 0.35);
        c.tone(start, length, 3 * f0, 3 * f1, 0.35, 0.004, decay * 0.8);
    };
    bonk(0, 0.13, 300, 240, 0.05);
    bonk(0.13, 0.17, 260, 200, 0.06);
    return c;
}

double level(std::string_view role) {
    for (const Level& l : kLevels)
        if (role == l.role) return l.lufs;
    for (const Level& l : kLevels)
        if (l.role.ends_with('*') && role.starts_with(l.role.substr(0, l.role.size() - 1))) return l.lufs;
    return kMoves;
}

}  // namespace

std::span<const std::string_view> sound_roles() { return roles().views; }

std::string_view merge_sound(long long multiplier) {
    return roles().views[kFirstMerge + static_cast<std::size_t>(std::clamp<long long>(multiplier, 1, kMergeSteps) - 1)];
}

std::string_view sweep_sound(int step, int steps) {
    steps = std::clamp(steps, 1, kSweepNotes);
    step = std::clamp(step, 1, steps);
    const int note = steps <= static_cast<int>(kScaleSemitones.size())
                         ? kSweepC6 + kScaleSemitones[static_cast<std::size_t>(step - 1)]
                         : kSweepNotes - 1 - (steps - step);
    return roles().views[kFirstSweep + static_cast<std::size_t>(note)];
}

std::string_view deal_sound(int landing) {
    return roles().views[kFirstDeal + static_cast<std::size_t>(((landing % kDealKnocks) + kDealKnocks) % kDealKnocks)];
}

std::vector<std::int16_t> synthesise(std::string_view role, int sample_rate) {
    if (sample_rate < 8000) return {};
    const auto& all = roles().views;
    const auto it = std::find(all.begin(), all.end(), role);
    if (it == all.end()) return {};
    const auto index = static_cast<int>(it - all.begin());
    const auto clip = [&]() -> Clip {
        if (role == "tap") return tap(sample_rate);
        if (role == "lift") return lift(sample_rate);
        if (role == "drop") return drop(sample_rate);
        if (role == "pop") return pop(sample_rate);
        if (role == "2048") return triumph(sample_rate);
        if (role == "refusal") return refusal(sample_rate);
        if (index >= static_cast<int>(kFirstDeal)) return deal(sample_rate, index - int(kFirstDeal));
        if (index >= static_cast<int>(kFirstSweep)) return bell(sample_rate, index - int(kFirstSweep) - kSweepC6);
        return bell(sample_rate, kScaleSemitones[static_cast<std::size_t>(index) - kFirstMerge]);
    };
    return clip().finish(level(role));
}

Voicing voicing(std::string_view role) {
    if (role.starts_with("merge") || role.starts_with("sweep")) return Voicing::ChainNote;
    if (role == "2048") return Voicing::Fanfare;
    return Voicing::Free;
}

SoundCatalogue sound_catalogue() { return {sound_roles(), synthesise, voicing}; }

}  // namespace art
