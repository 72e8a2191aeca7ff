// The game's loudness meter against ITU-R BS.1770-4: its K-weighting at 48 kHz is the
// recommendation's own filter, known tones read what the standard says, the gates drop
// what they should, and a short clip reads as a standard meter reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "art/loudness.hpp"

namespace {

std::vector<float> sine(double hz, double amplitude, double seconds, int rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate));
    return s;
}

TEST(Loudness, KnownTonesReadAsTheStandardSays) {
    // A 997 Hz sine at full scale reads -3.01 LUFS; a 4 kHz one about 3 dB more, as the
    // ear's K-weighting lifts it; a 25 Hz hum far less; silence -70.
    const struct {
        double hz, lufs, within;
    } cases[] = {{997, -3.01, 0.05}, {4000, 0.2, 0.3}, {25, -14, 1}};
    for (const auto& c : cases) EXPECT_NEAR(art::loudness(sine(c.hz, 1, 20, 44100), 44100), c.lufs, c.within) << c.hz << " Hz";
    EXPECT_EQ(art::loudness(std::vector<float>(44100), 44100), -70);
}

TEST(Loudness, TheFilterIsTheRecommendationsAt48kHz) {
    // The recommendation's two stages at 48 kHz, as its tables give them.
    struct Stage {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double operator()(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    Stage shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
    Stage high_pass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<float> s(48000 * 2);
    for (float& v : s) v = noise(rng);
    double power = 0;
    for (float v : s) power += std::pow(high_pass(shelf(v)), 2);
    // Twenty blocks every 100 ms: all but the last three lie wholly in the noise.
    const std::vector<double> blocks = art::momentary(s, 48000, 4800);
    double ours = 0;
    for (std::size_t n = 0; n + 3 < blocks.size(); ++n) ours += std::pow(10.0, (blocks[n] + 0.691) / 10);
    ours /= double(blocks.size() - 3);
    EXPECT_NEAR(10 * std::log10(ours), 10 * std::log10(power / double(s.size())), 0.02);
}

TEST(Loudness, GatesAndShortClips) {
    // Ten seconds 20 dB down after ten loud ones fall under the relative gate: the loud
    // part alone is heard.
    std::vector<float> loud = sine(997, 0.5, 10, 44100), quiet = sine(997, 0.05, 10, 44100);
    loud.insert(loud.end(), quiet.begin(), quiet.end());
    EXPECT_NEAR(art::loudness(loud, 44100), -3.01 - 6.02, 0.1);
    // A 100 ms burst is one block of a standard meter, three quarters silent.
    EXPECT_NEAR(art::loudness(sine(997, 1, 0.1, 44100), 44100), -3.01 - 6.02, 0.1);
    // Under the absolute gate: silence.
    EXPECT_EQ(art::loudness(sine(997, 1e-4, 1, 44100), 44100), -70);
}

}  // namespace
