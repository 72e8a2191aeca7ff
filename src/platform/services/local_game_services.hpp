// The local game-services provider: achievements and leaderboard scores are kept in an
// SQLite database in the data folder, an achievement with the time it was first earned,
// and, as real game services keep, the player's best on each leaderboard with the date it
// was set (a score of 0 is no result and is not kept). Sign-in completes a moment after
// it is asked for, and posts are taken from then on. The game's views read what it keeps
// (the player's own bests, the days achievements were earned).
// A database with damaged pages, or another program's tables, is kept aside as
// "<name>.unreadable" (".unreadable.1", ... beside earlier copies, never over one) and a new
// one begun. One that is locked past a short wait, that cannot be written (a full disk) or
// that is not a file is left as it is, and the run plays without the local services.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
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
    // A board whose scores a database of the first version kept in another unit: when
    // such a database is opened, the board's row is set to `score()` (nothing: not known
    // yet, tried again at the next start). Null `score`: no board to set.
    struct Rescore {
        std::string leaderboard;
        std::function<std::optional<long long>()> score;
    };
    // How long a start waits for a database that another program holds.
    static constexpr int kBusyWaitMs = 2000;

    LocalGameServices(std::filesystem::path database, std::vector<AchievementName> achievements, bool views, Log& log,
                      std::vector<AchievementName> leaderboards = {}, Rescore rescore = {});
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
    // What opening the database found.
    enum class Found { usable, in_use, unwritable, damaged, foreign };
    Found open();
    // The database as this version keeps it: the tables made, older rows brought along.
    Found prepare();
    Found found(int code) const;
    // Moves the database to the first free "<name>.unreadable" name; false, logged, when
    // it cannot be moved.
    bool keep_aside(const std::string& why);
    // A database of the first version (user_version 0) gets its rescored board's row set.
    void rescore_first_version() const;
    bool exec(const char* sql) const;
    // A database of an earlier version kept every post: each board keeps its best.
    void keep_only_bests() const;
    // Where a board stands among the named ones; past them when it has no name.
    std::size_t board_rank(std::string_view leaderboard) const;

    std::filesystem::path path_;
    std::vector<AchievementName> names_;
    std::vector<AchievementName> boards_;
    Rescore rescore_;
    bool views_;
    std::function<void(std::string_view)> earned_hook_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool signed_in_ = false;
    int sign_in_frames_ = -1;  // frames until the sign-in completes; -1 none asked for
};
