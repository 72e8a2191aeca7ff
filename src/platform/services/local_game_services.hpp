// The local game-services provider: achievements and leaderboard scores are kept in an
// SQLite database in the data folder, an achievement with the time it was first earned,
// every score with its date. Sign-in completes a moment after it is asked for, and posts
// are taken from then on. The leaderboards and achievements views are overlays over the
// current screen that close on a tap or Esc. A database that cannot be read is put aside
// as "<name>.unreadable" and a new one begun.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "platform/overlay.hpp"
#include "platform/services.hpp"

struct sqlite3;

// An achievement as the views name it.
struct AchievementName {
    std::string id;
    std::string name;
};

inline constexpr const char* kGameServicesFile = "game_services.db";

class LocalGameServices : public GameServices, public Polled {
public:
    static constexpr double kSignInSeconds = 1;

    // `achievements`: every achievement the game has, in the order the view lists them.
    LocalGameServices(std::filesystem::path database, std::vector<AchievementName> achievements, Overlays* overlays,
                      Log& log);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void sign_in() override;
    bool signed_in() const override { return signed_in_; }
    bool available() const override { return signed_in_ && db_ != nullptr; }
    void post_achievement(std::string_view id, double percent) override;
    void post_score(std::string_view leaderboard, long long score) override;
    void show_leaderboards() override;
    void show_achievements() override;
    void poll(Runtime& runtime) override;

    // What the database holds.
    struct Earned {
        std::string id;
        std::string first_earned;  // "2026-12-23 14:43:12", UTC
    };
    struct Score {
        long long score = 0;
        std::string date;  // "2026-12-23"
    };
    std::vector<Earned> earned() const;
    // The best scores of a leaderboard, best first.
    std::vector<Score> best_scores(std::string_view leaderboard, int count) const;

private:
    bool open();
    bool exec(const char* sql) const;

    std::filesystem::path path_;
    std::vector<AchievementName> names_;
    Overlays* overlays_;
    Log& log_;
    sqlite3* db_ = nullptr;
    bool signed_in_ = false;
    int sign_in_frames_ = -1;  // frames until the sign-in completes; -1 none asked for
};
