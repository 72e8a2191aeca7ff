// The platform's recorders: audio, a device and service clients that play and show
// nothing but record what the game asked of them, for a dump. The headless runner runs
// on them alone; the web page records its sounds, game services and analytics with them.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/device.hpp"
#include "platform/geometry.hpp"
#include "platform/services.hpp"
#include "platform/share_sheet.hpp"

// What the game asked of the outside services, one list each, as the dump shows them.
struct ServiceRecord {
    nlohmann::json lists = empty();
    static nlohmann::json empty();
    void add(const char* list, nlohmann::json entry) { lists[list].push_back(std::move(entry)); }
    nlohmann::json take();
};

class RecordingAudio : public Audio {
public:
    void play(std::string_view role) override;
    void set_master_volume(double volume) override { volume_ = volume; }
    double master_volume() const override { return volume_; }
    // Every sound played since the last take, {name, volume}.
    nlohmann::json take();

private:
    double volume_ = 1;
    nlohmann::json played_ = nlohmann::json::array();
};

class RecordingDevice : public Device {
public:
    explicit RecordingDevice(ServiceRecord& record) : record_(record) {}
    Vec2 display = {kDesignW, kDesignH};
    bool network = true;
    std::string system = "linux";  // tests play other systems' rules with it
    SafeInsets insets;
    bool still = false;  // the player asked for less motion
    std::string day;     // the day tests play on; empty: the real one
    Vec2 display_size() const override { return display; }
    bool reduced_motion() const override { return still; }
    SafeInsets safe_insets() const override { return insets; }
    void set_window_size(Vec2) override {}
    std::string os() const override { return system; }
    bool network_available() const override { return network; }
    void open_url(std::string_view url) override { record_.add("browser", {{"url", url}}); }
    void show_message(std::string_view text) override { record_.add("messages", {{"text", text}}); }
    void vibrate(int ms) override { record_.add("vibrations", {{"ms", ms}}); }
    void announce(std::string_view text) override { record_.add("announcements", {{"text", text}}); }
    std::string today() const override { return day.empty() ? Device::today() : day; }

private:
    ServiceRecord& record_;
};

// A game-services client whose availability a script switches (`services on|off`).
// Posts made while it is available also reach `store`, when one is given.
class ScriptedGameServices : public GameServices {
public:
    // With `views`, the game's views open over what the store keeps.
    explicit ScriptedGameServices(ServiceRecord& record, GameServices* store = nullptr, bool views = false)
        : record_(record), store_(store), views_(views) {}
    bool is_available = true;
    void sign_in() override { signed_in_ = true; }
    bool signed_in() const override { return signed_in_; }
    bool available() const override { return is_available; }
    void post_achievement(std::string_view id, double percent) override;
    void post_score(std::string_view leaderboard, long long score) override;
    void show_leaderboards() override;
    void show_achievements() override;
    bool keeps_views() const override { return store_ && views_ && store_->keeps_views(); }
    BoardRows board_rows(std::string_view board) const override { return store_ ? store_->board_rows(board) : BoardRows{}; }
    std::vector<EarnedAchievement> earned_achievements() const override {
        return store_ ? store_->earned_achievements() : std::vector<EarnedAchievement>{};
    }
    OnlineAccount* account() override { return store_ ? store_->account() : nullptr; }
    VerifiedGames* verified() override { return store_ ? store_->verified() : nullptr; }
    void fetch_replay(std::string_view id) override {
        if (store_) store_->fetch_replay(id);
    }
    FetchedReplay fetched_replay(std::string_view id) const override {
        return store_ ? store_->fetched_replay(id) : GameServices::fetched_replay(id);
    }
    void on_earned(std::function<void(std::string_view)> hook) override {
        if (store_) store_->on_earned(std::move(hook));
    }
    void set_store(GameServices* store) { store_ = store; }

private:
    ServiceRecord& record_;
    GameServices* store_;
    bool views_;
    bool signed_in_ = false;
};

// Records what the game sends; `inner`, when given, gets it as well (the file of events).
class RecordingAnalytics : public Analytics {
public:
    explicit RecordingAnalytics(ServiceRecord& record, Analytics* inner = nullptr) : record_(record), inner_(inner) {}
    void start(std::string_view tracking_id, bool dry_run) override {
        if (inner_) inner_->start(tracking_id, dry_run);
    }
    void event(std::string_view category, std::string_view action) override;
    void screen_view(std::string_view name) override;

private:
    ServiceRecord& record_;
    Analytics* inner_;
};

// The ad networks of a script: they record every call and never answer; a script sends
// their events with `event ads ...` and `event title_ads ...`.
class RecordingVideoAds : public RewardedVideoAds {
public:
    explicit RecordingVideoAds(ServiceRecord& record, RewardedVideoAds* inner = nullptr) : record_(record), inner_(inner) {}
    void start(std::string_view app_key, int option) override;
    void fetch() override;
    void show() override;

private:
    ServiceRecord& record_;
    RewardedVideoAds* inner_;
};

class RecordingInterstitial : public InterstitialAds {
public:
    explicit RecordingInterstitial(ServiceRecord& record, InterstitialAds* inner = nullptr) : record_(record), inner_(inner) {}
    void set_frequency(int a, int b) override;
    void init(std::string_view app_id, std::string_view client_key, int value) override;
    void show() override;

private:
    ServiceRecord& record_;
    InterstitialAds* inner_;
};

// Records schedules and cancels; the notifications themselves are kept by `inner` (the
// JSON file of the data folder) or, without one, in memory.
class RecordingNotifications : public Notifications {
public:
    explicit RecordingNotifications(ServiceRecord& record, Notifications* inner = nullptr) : record_(record), inner_(inner) {}
    std::vector<ScheduledNotification> scheduled() override;
    void cancel(std::int64_t id) override;
    void schedule(std::int64_t seconds_from_now, std::string_view title, std::string_view text,
                  std::string_view data) override;
    void listen() override {
        if (inner_) inner_->listen();
    }

private:
    ServiceRecord& record_;
    Notifications* inner_;
    std::vector<ScheduledNotification> memory_;
    std::int64_t next_id_ = 1;
};

// Records every request and sends none: a scripted run never leaves the machine.
class RecordingHttp : public Http {
public:
    explicit RecordingHttp(ServiceRecord& record, Http* inner = nullptr) : record_(record), inner_(inner) {}
    void get(std::string_view url) override {
        record_.add("http", {{"url", url}});
        if (inner_) inner_->get(url);
    }

private:
    ServiceRecord& record_;
    Http* inner_;
};

// A share sheet the script answers: every share asked for is recorded (with the popover
// region, when one was set), and `event share {...}` sets what the sheet reports.
class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(ServiceRecord& record) : record_(record) {}
    void share(std::string_view text) override;
    void set_popover(int x, int y, int w, int h) override { popover_ = {x, y, w, h}; }
    bool finished() const override { return finished_; }
    bool completed() const override { return completed_; }
    int channel() const override { return channel_; }
    std::string channel_name(int channel) const override;
    // The sheet's state from a script: `finished`, `completed` (0/1 or true/false),
    // `channel` and `name`; entries left out keep their values.
    void deliver(const nlohmann::json& state);

private:
    ServiceRecord& record_;
    nlohmann::json popover_;
    bool finished_ = false, completed_ = false;
    int channel_ = -1;
    std::string name_;
};
