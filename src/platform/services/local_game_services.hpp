// The local game-services provider: achievements and leaderboard scores are kept in an
// SQLite database in the data folder, an achievement with the time it was first earned,
// and, as real game services keep, the player's best on each leaderboard with the date it
// was set (a score of 0 is no result and is not kept). Sign-in completes a moment after
// it is asked for, and posts are taken from then on. The game's views read what it keeps
// (the player's own bests, the days achievements were earned). A database that cannot be
// read is put aside as "<name>.unreadable" and a new one begun.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/services.hpp"

struct sqlite3;

// An achievement, or a leaderboard, as the views name it.
struct AchievementName {
    std::string id;
    std::string name;
};

inline constexpr const char* kGameServicesFile = "game_services.db";

// The server's name of a leaderboard of the build settings, and back; empty for one it
// does not know.
std::string_view leaderboard_of(std::string_view board);
std::string_view board_of(std::string_view leaderboard);

class LocalGameServices : public GameServices, public Polled {
public:
    static constexpr double kSignInSeconds = 1;

    // `achievements`: every achievement the game has; `leaderboards`: the named boards,
    // in the order bests() lists them (a board without a name after them). With
    // `views`, the game's views open over the screen and read what is kept here.
    LocalGameServices(std::filesystem::path database, std::vector<AchievementName> achievements, bool views, Log& log,
                      std::vector<AchievementName> leaderboards = {});
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void sign_in() override;
    bool signed_in() const override { return signed_in_; }
    bool available() const override { return signed_in_ && db_ != nullptr; }
    void post_achievement(std::string_view id, double percent) override;
    void post_score(std::string_view leaderboard, long long score) override;
    void show_leaderboards() override {}
    void show_achievements() override {}
    bool keeps_views() const override { return views_; }
    BoardRows board_rows(std::string_view board) const override;
    std::vector<EarnedAchievement> earned_achievements() const override;
    void on_earned(std::function<void(std::string_view)> hook) override { earned_hook_ = std::move(hook); }
    void poll(Runtime& runtime) override;

    // What the database holds.
    struct Earned {
        std::string id;
        std::string first_earned;  // "2026-12-23 14:43:12", UTC
    };
    struct Best {
        std::string leaderboard;
        long long score = 0;
        std::string date;  // "2026-12-23", the day it was set
    };
    std::vector<Earned> earned() const;
    // The player's best on every leaderboard that has one, named boards first in the
    // order of their names.
    std::vector<Best> bests() const;

private:
    bool open();
    bool exec(const char* sql) const;
    // A database of an earlier version kept every post: each board keeps its best.
    void keep_only_bests() const;
    // Where a board stands among the named ones; past them when it has no name.
    std::size_t board_rank(std::string_view leaderboard) const;

    std::filesystem::path path_;
    std::vector<AchievementName> names_;
    std::vector<AchievementName> boards_;
    bool views_;
    std::function<void(std::string_view)> earned_hook_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool signed_in_ = false;
    int sign_in_frames_ = -1;  // frames until the sign-in completes; -1 none asked for
};
