// The outside services the game reports to. Each call is what the game passes; the
// providers behind them are local (desktop, headless) or scripted (tests).
#pragma once

#include <string>
#include <string_view>

class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void sign_in() = 0;
    virtual bool signed_in() const = 0;
    // Whether the client can take posts at this moment; posts are skipped otherwise.
    virtual bool available() const = 0;
    virtual void post_achievement(std::string_view id, double percent) = 0;
    virtual void post_score(std::string_view leaderboard, long long score) = 0;
    virtual void show_leaderboards() = 0;
    virtual void show_achievements() = 0;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void start(std::string_view tracking_id, bool dry_run) = 0;
    virtual void event(std::string_view category, std::string_view action) = 0;
    virtual void screen_view(std::string_view name) = 0;
};

// The second ad network's interstitial: the title asks for it once a run.
class InterstitialAds {
public:
    virtual ~InterstitialAds() = default;
    virtual void show() = 0;
};
