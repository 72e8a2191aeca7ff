// The synthesised clips as the mixer receives them: short, loud enough but never
// clipping, silent at both ends, and sized for the rate they were made at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "art/sounds.hpp"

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
            EXPECT_LT(clip.size(), 0.6 * rate) << at;
            // About -3 dBFS: loud and even across roles, with headroom.
            EXPECT_GT(peak(clip), 0.6 * 32767) << at;
            EXPECT_LT(peak(clip), 0.75 * 32767) << at;
            EXPECT_LT(std::abs(int(clip.front())), 200) << at << " starts with a click";
            EXPECT_LT(std::abs(int(clip.back())), 200) << at << " ends with a click";
        }
}

// Sign changes per second: the same bell played higher crosses zero more often.
int crossings(const std::vector<std::int16_t>& clip) {
    int n = 0;
    for (std::size_t i = 1; i < clip.size(); ++i) n += (clip[i - 1] < 0) != (clip[i] < 0);
    return n;
}

TEST(ArtSounds, AChainOfMergesClimbsInPitchUpToTheEighth) {
    EXPECT_EQ(art::merge_sound(1), "merge");
    int previous = 0;
    for (int multi = 1; multi <= 8; ++multi) {
        const std::string_view role = art::merge_sound(multi);
        const auto roles = art::sound_roles();
        EXPECT_NE(std::find(roles.begin(), roles.end(), role), roles.end()) << role;
        const int pitch = crossings(art::synthesise(role, 44100));
        EXPECT_GT(pitch, previous) << "x" << multi << " is no higher than the merge before it";
        previous = pitch;
    }
    EXPECT_EQ(art::merge_sound(12), art::merge_sound(8));  // the top of the scale holds
    EXPECT_EQ(art::merge_sound(0), "merge");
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
