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
    ASSERT_EQ(art::sound_roles().size(), 6u);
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
