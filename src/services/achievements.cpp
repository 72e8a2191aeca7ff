/*
 * Two fixed tables that pair identifiers from the build settings with display names, each built on
 * the first call of its function and returned by reference, so the reference stays good for the
 * rest of the run.
 */
#include "services/achievements.hpp"

#include "build_settings.hpp"

namespace achievements {

const std::array<Entry, 12>& all() {
    // The count is part of the type: a new entry needs it raised here and in the header.
    static const std::array<Entry, 12> kAll{{
        {settings::kAchScore10k, "Score 10,000"},
        {settings::kAchScore50k, "Score 50,000"},
        {settings::kAchScore100k, "Score 100,000"},
        {settings::kAchScore150k, "Score 150,000"},
        {settings::kAchScore300k, "Score 300,000"},
        {settings::kAchScore750k, "Score 750,000"},
        {settings::kAch2048, "Coin star"},
        {settings::kAchAllBoards, "Every board"},
        {settings::kAchAllChips, "Every chip set"},
        {settings::kAchAllBackgrounds, "Every background"},
        {settings::kAchShare, "Best score shared"},
        {settings::kAchPowerUp, "Power-up used"},
    }};
    return kAll;
}

const std::array<Entry, 2>& leaderboards() {
    static const std::array<Entry, 2> kBoards{{
        {settings::kLeaderboardClassic, "Classic"},
        {settings::kLeaderboard, "Timer"},
    }};
    return kBoards;
}

}  // namespace achievements
