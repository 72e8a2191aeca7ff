// The outside services the game reports to. Each call is what the game passes; the
// providers behind them are local (desktop, headless) or scripted (tests). Answers that
// come later arrive as events of the runtime (Runtime::post_event), inside the frame loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Runtime;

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

// The first ad network: rewarded videos. Its answers are events of source "ads", each
// with a text "type" ("onAvailable", "onFailedToFetch", "onShow", "onComplete", ...).
class RewardedVideoAds {
public:
    virtual ~RewardedVideoAds() = default;
    virtual void start(std::string_view app_key, int option) = 0;
    virtual void fetch() = 0;
    virtual void show() = 0;
};

// The second ad network: one interstitial. Its answers are events of source
// "title_ads" with a text "type" and a text "value".
class InterstitialAds {
public:
    virtual ~InterstitialAds() = default;
    virtual void set_frequency(int a, int b) = 0;
    virtual void init(std::string_view app_id, std::string_view client_key, int value) = 0;
    virtual void show() = 0;
};

// A local notification waiting to fire. `fire_at` is in seconds since the epoch.
struct ScheduledNotification {
    std::int64_t id = 0;
    std::string title, text, data;
    std::int64_t fire_at = 0;
};

// Local notifications, and the push events of the device (source "push": "type",
// "status", "error", "reg_id", "data"). Push events that arrive before the game listens
// (the notification that launched it) are held until listen() and then delivered.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual std::vector<ScheduledNotification> scheduled() = 0;
    virtual void cancel(std::int64_t id) = 0;
    virtual void schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                          std::string_view data) = 0;
    virtual void listen() = 0;
};

// An HTTP GET whose response nobody reads; it never holds up a frame.
class Http {
public:
    virtual ~Http() = default;
    virtual void get(std::string_view url) = 0;
};

// A provider that works between frames: the runtime polls it once a frame, before the
// frame's events are delivered, so what it posts then reaches the game in that frame.
class Polled {
public:
    virtual ~Polled() = default;
    virtual void poll(Runtime& runtime) = 0;
};
