// The game services of a device that keeps no database of them (the page): the
// achievements earned are kept in the storage's "achievements.ini", each with the day it
// was first earned (UTC), so that the achievements view lists them, the notice shows the
// first time each is earned, and the online provider posts each to the server once.
// Leaderboards keep nothing here: offline, the views show the bests of the record.
#pragma once

#include <functional>
#include <string>

#include "platform/services.hpp"
#include "platform/storage.hpp"

inline constexpr const char* kAchievementsFile = "achievements.ini";

class StorageGameServices : public GameServices {
public:
    // `today`: the UTC day as "2026-12-23" (tests pass their own).
    explicit StorageGameServices(Storage& storage, std::function<std::string()> today = {});

    void sign_in() override {}
    bool signed_in() const override { return false; }
    bool available() const override { return true; }
    void post_achievement(std::string_view id, double percent) override;
    void post_score(std::string_view, long long) override {}
    void show_leaderboards() override {}
    void show_achievements() override {}
    bool keeps_views() const override { return true; }
    std::vector<EarnedAchievement> earned_achievements() const override;
    void on_earned(std::function<void(std::string_view)> hook) override { earned_hook_ = std::move(hook); }

private:
    Storage& storage_;
    std::function<std::string()> today_;
    std::function<void(std::string_view)> earned_hook_;
    IniDoc earned_;  // as read at the start, and as written since
};
