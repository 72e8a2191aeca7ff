// The synthesised clips as the mixer receives them: short, levelled by loudness for their
// role, below the limiter's threshold, silent at both ends, and sized for the rate they were
// made at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "art/loudness.hpp"
#include "art/sounds.hpp"
#include "platform/mixing.hpp"

namespace {

int peak(const std::vector<std::int16_t>& clip) {
    int p = 0;
    for (std::int16_t s : clip) p = std::max(p, std::abs(int(s)));
    return p;
}

TEST(ArtSounds, EveryRoleGivesAShortCleanClipAtEachRate) {
    const auto roles = art::sound_roles();
    for (std::string_view needed : {"tap", "lift", "drop", "merge", "2048", "refusal", "pop"})
        EXPECT_NE(std::find(roles.begin(), roles.end(), needed), roles.end()) << needed;
    for (std::string_view role : art::sound_roles())
        for (int rate : {11025, 22050, 44100, 48000}) {
            std::string at = std::string(role) + " at " + std::to_string(rate);
            std::vector<std::int16_t> clip = art::synthesise(role, rate);
            ASSERT_FALSE(clip.empty()) << at;
            EXPECT_LE(clip.size(), 1.0 * rate) << at;
            // Below the mix limiter's threshold, so a clip alone passes it untouched.
            EXPECT_LT(peak(clip), mixing::kThreshold * 32767) << at;
            EXPECT_LT(std::abs(int(clip.front())), 200) << at << " starts with a click";
            EXPECT_LT(std::abs(int(clip.back())), 200) << at << " ends with a click";
        }
}

std::vector<float> heard(const std::vector<std::int16_t>& clip) {
    std::vector<float> f(clip.size());
    for (std::size_t i = 0; i < clip.size(); ++i) f[i] = clip[i] / 32768.0f;
    return f;
}

TEST(ArtSounds, EachClipIsAsLoudAsItsRole) {
    // Loudness by role, against a lone merge (where it has always been): the moves a
    // little under it, landings and taps further, the chain's later notes and the sweep's
    // well under (they come thick and fast), the deal's knocks a patter, and "2048", also
    // the new-best fanfare, well above.
    const double merge = art::loudness(heard(art::synthesise("merge", 44100)), 44100);
    EXPECT_NEAR(merge, -17.75, 0.5);
    const auto within = [](std::string_view role) -> std::pair<double, double> {
        if (role == "tap") return {-7, -5};
        if (role == "lift" || role == "drop") return {-3, -1};
        if (role == "2048") return {5, 7};
        if (role.starts_with("deal")) return {-10, -8};
        if (role.starts_with("sweep")) return {-7, -5};
        if (role.starts_with("merge") && role != "merge") return {-8, -6};
        return {-1, 1};
    };
    for (std::string_view role : art::sound_roles()) {
        const double lu = art::loudness(heard(art::synthesise(role, 44100)), 44100) - merge;
        const auto [low, high] = within(role);
        EXPECT_GE(lu, low) << role;
        EXPECT_LE(lu, high) << role;
    }
}

TEST(ArtSounds, TheRefusalHasABodyAPhoneCanSound) {
    // A phone's speaker barely plays below 300 Hz: most of the refusal's energy lies above.
    const std::vector<float> clip = heard(art::synthesise("refusal", 44100));
    const std::size_t n = clip.size();
    double total = 0, low = 0;
    for (float v : clip) total += double(v) * v;
    // The bins under 300 Hz of the clip's spectrum, both sides (Parseval: their share of
    // the energy is their share of the spectrum's).
    for (std::size_t k = 0; double(k) * 44100 / double(n) < 300; ++k) {
        double re = 0, im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 2 * std::numbers::pi * double(k) * double(i) / double(n);
            re += clip[i] * std::cos(w), im -= clip[i] * std::sin(w);
        }
        low += (k == 0 ? 1 : 2) * (re * re + im * im) / double(n);
    }
    EXPECT_LT(low / total, 0.3);
}

// The pitch of a clip's first note, from the period at which its opening 40 ms repeats.
double pitch(const std::vector<std::int16_t>& clip, int rate) {
    const std::size_t n = static_cast<std::size_t>(0.04 * rate);
    const auto corr = [&](std::size_t lag) {
        double sum = 0;
        for (std::size_t i = 0; i + lag < n; ++i) sum += double(clip[i]) * clip[i + lag];
        return sum;
    };
    const double zero = corr(0);
    for (std::size_t lag = 2; lag < n / 2; ++lag) {
        const double before = corr(lag - 1), at = corr(lag), after = corr(lag + 1);
        if (at > 0.85 * zero && at >= before && at >= after) {
            // The true period lies between samples: the top of a parabola through the three.
            const double shift = 0.5 * (before - after) / (before - 2 * at + after);
            return rate / (double(lag) + shift);
        }
    }
    return 0;
}

TEST(ArtSounds, ChainsAndSweepsClimbWithoutRepeatingANote) {
    EXPECT_EQ(art::merge_sound(1), "merge");
    EXPECT_EQ(art::merge_sound(12), art::merge_sound(8));  // a chain's scale holds at its top
    EXPECT_EQ(art::merge_sound(0), "merge");
    const auto roles = art::sound_roles();
    const auto climbs = [&](const std::vector<std::string_view>& notes, const std::string& what) {
        double previous = 0;
        for (std::string_view role : notes) {
            ASSERT_NE(std::find(roles.begin(), roles.end(), role), roles.end()) << role;
            const double hz = pitch(art::synthesise(role, 44100), 44100);
            EXPECT_GT(hz, previous * 1.03) << what << ": " << role << " is no higher than the note before";
            previous = hz;
        }
    };
    std::vector<std::string_view> chain;
    for (int multi = 1; multi <= 8; ++multi) chain.push_back(art::merge_sound(multi));
    climbs(chain, "a chain");
    for (int steps : {1, 8, 15, 16, 42}) {
        std::vector<std::string_view> sweep;
        for (int step = 1; step <= steps; ++step) sweep.push_back(art::sweep_sound(step, steps));
        climbs(sweep, "a sweep of " + std::to_string(steps));
    }
    // A short sweep begins on the chain's notes.
    EXPECT_NEAR(pitch(art::synthesise(art::sweep_sound(3, 8), 44100), 44100),
                pitch(art::synthesise(art::merge_sound(3), 44100), 44100), 1);
}

TEST(ArtSounds, ClipLengthFollowsTheSampleRate) {
    for (std::string_view role : art::sound_roles()) {
        auto slow = art::synthesise(role, 22050).size();
        auto fast = art::synthesise(role, 44100).size();
        EXPECT_NEAR(double(fast), 2.0 * slow, 2) << role;
    }
}

TEST(ArtSounds, TheTriumphOutlastsTheTap) {
    EXPECT_GT(art::synthesise("2048", 44100).size(), 4 * art::synthesise("tap", 44100).size());
}

TEST(ArtSounds, UnknownRolesAndUnusableRatesGiveNothing) {
    EXPECT_TRUE(art::synthesise("fanfare", 44100).empty());
    EXPECT_TRUE(art::synthesise("", 44100).empty());
    EXPECT_TRUE(art::synthesise("tap", 0).empty());
    EXPECT_TRUE(art::synthesise("tap", -44100).empty());
}

}  // namespace
