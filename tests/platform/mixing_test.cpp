// The mix every backend plays: the limiter holds a bus far past full scale at its
// ceiling and leaves a quiet one as it was; the chain's voices take turns; the master
// volume and a full set of channels are respected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/mixing.hpp"

namespace {

constexpr int kRate = 44100;

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

std::vector<float> limited(std::vector<float> bus) {
    mixing::Limiter limiter(kRate);
    limiter.process(bus.data(), static_cast<int>(bus.size()));
    return bus;
}

TEST(Limiter, ABusAtTwiceFullScaleComesOutAtItsCeiling) {
    // A loud tone, and a step straight out of silence: no time to see it coming but the
    // look-ahead's.
    std::vector<float> tone(kRate / 2), step(kRate / 2, 0.0f);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(2 * std::sin(2 * std::numbers::pi * 440 * i / kRate));
    std::fill(step.begin() + kRate / 4, step.end(), 2.0f);
    for (const auto& bus : {tone, step}) {
        const std::vector<float> out = limited(bus);
        EXPECT_LE(peak(out), mixing::kCeiling);
        // Turned down in time, so the soft curve after it never bends the tone (grit).
        EXPECT_LE(peak(out), mixing::kThreshold * 1.001);
        EXPECT_GT(peak(out), 0.8 * mixing::kThreshold) << "turned down far more than it needs";
    }
}

TEST(Limiter, AQuietBusPassesUnchangedOnlyLater) {
    std::vector<float> bus(kRate / 4);
    for (std::size_t i = 0; i < bus.size(); ++i)
        bus[i] = static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * 1000 * i / kRate) * std::sin(i * 0.001));
    mixing::Limiter limiter(kRate);
    std::vector<float> out = bus;
    limiter.process(out.data(), static_cast<int>(out.size()));
    const std::size_t look = kRate * 3 / 1000 - 1;
    for (std::size_t i = look; i < out.size(); ++i) ASSERT_EQ(out[i], bus[i - look]) << i;
    EXPECT_EQ(limiter.figures().limited, 0);
    EXPECT_EQ(limiter.figures().least_gain, 1);
}

// A clip's sample of 320 is 0.009765625 of full scale, exactly.
constexpr int kStep = 320;
constexpr float kUnit = kStep / 32768.0f;

// Clips of one constant value each, so the mix's sample says which play in it at what gain.
mixing::Mixer steady_mixer(int clips) {
    mixing::Mixer m(kRate);
    for (int k = 0; k < clips; ++k) m.add_clip(std::vector<std::int16_t>(kRate, static_cast<std::int16_t>(kStep << k)));
    return m;
}

float next_sample(mixing::Mixer& m, int after = 1) {
    std::vector<float> out(static_cast<std::size_t>(after));
    m.render(out.data(), after);
    return out.back();
}

TEST(Mixer, ChainNotesTakeTurnsAndAFanfareClearsThem) {
    mixing::Mixer m = steady_mixer(6);
    const int fade = static_cast<int>(mixing::kFadeSeconds * kRate) + 1;
    for (int note = 0; note < 4; ++note) {
        m.play(note, Voicing::ChainNote);
        next_sample(m, fade);
    }
    // Of the four notes only the last two ring: 4 + 8 units, 3 ms late through the limiter.
    EXPECT_NEAR(next_sample(m, 200), 12 * kUnit, 1e-6);
    m.play(4, Voicing::Free);
    next_sample(m, fade);
    EXPECT_NEAR(next_sample(m, 200), 28 * kUnit, 1e-6);
    m.play(5, Voicing::Fanfare);  // the chain fades, the free clip goes on under the fanfare
    next_sample(m, fade);
    EXPECT_NEAR(next_sample(m, 200), (16 + 32) * kUnit, 1e-6);
}

TEST(Mixer, VolumeAndChannelsAreRespected) {
    mixing::Mixer m = steady_mixer(1);
    m.set_volume(0);
    EXPECT_FALSE(m.play(0, Voicing::Free));
    m.set_volume(0.5);
    EXPECT_TRUE(m.play(0, Voicing::Free));
    EXPECT_NEAR(next_sample(m, 200), 0.5f * kUnit, 1e-6);
    EXPECT_FALSE(m.play(7, Voicing::Free)) << "no such clip";
    while (m.playing() < mixing::Mixer::kChannels - mixing::ChainVoices::kVoices) ASSERT_TRUE(m.play(0, Voicing::Free));
    EXPECT_FALSE(m.play(0, Voicing::Free)) << "every free channel is busy";
    EXPECT_TRUE(m.play(0, Voicing::ChainNote)) << "the chain's voices are its own";
}

}  // namespace
