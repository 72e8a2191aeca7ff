// The six score achievements: each is earned by a score strictly above its threshold.
// The Board posts them during play (once each per board), the game-over screen for the
// final total of every game.
#pragma once

#include <array>

#include "build_settings.hpp"

struct ScoreAchievement {
    long long above;
    const char* id;
};

inline constexpr std::array<ScoreAchievement, 6> kScoreAchievements{{
    {9999, settings::kAchScore10k},
    {49999, settings::kAchScore50k},
    {99999, settings::kAchScore100k},
    {149999, settings::kAchScore150k},
    {299999, settings::kAchScore300k},
    {749999, settings::kAchScore750k},
}};
