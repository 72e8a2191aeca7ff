// Runtime: the screens of the game, the frame that runs them, and the platform the
// game talks to. One runtime is one run of the game; a test may build as many as it likes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/device.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/overlay.hpp"
#include "platform/rng.hpp"
#include "platform/screen.hpp"
#include "platform/services.hpp"
#include "platform/share_sheet.hpp"
#include "platform/storage.hpp"

struct GameState;

// What the game runs on. The backends fill it; every member outlives the runtime.
struct Platform {
    Audio& audio;
    Storage* storage;  // null in tests that never save
    Device& device;
    GameServices& game_services;
    Analytics& analytics;
    Log& log;
    // The services below are optional, so that a test builds only what it uses: a null
    // one is a client that does nothing and never answers.
    InterstitialAds* interstitial = nullptr;
    ShareSheet* share_sheet = nullptr;  // null: the platform has no share sheet
    RewardedVideoAds* rewarded = nullptr;
    Notifications* notifications = nullptr;
    Http* http = nullptr;
    // Views of the services over the current screen; null: none can open.
    Overlays* overlays = nullptr;
    // Providers polled once a frame, in this order.
    std::vector<Polled*> polled = {};
    // The keys that are testing aids (the up arrow's nine 2048s) take effect: only in the
    // headless runner, never in a player's hands.
    bool testing_keys = false;
};

// What the game brings: its record, its screens, and how its record is dumped and set.
struct Game {
    std::function<std::shared_ptr<GameState>()> make_state;
    // Builds a screen of a kind: runs its opening and creates its first objects.
    std::map<std::string, std::function<void(Screen&)>, std::less<>> screens;
    std::string first_screen;
    std::function<nlohmann::json(const Runtime&)> describe_state;
    // Sets a numeric field by name; false when there is no such field or it cannot hold
    // the value (a fraction for a whole-number field, a number beyond its range).
    std::function<bool(GameState&, std::string_view field, double value)> set_field;
    // The runner's `place`: empty a column (1..6) and stack chips of the given levels in it.
    std::function<void(Runtime&, int column, const std::vector<int>& levels)> place;
    // Loads the save files as start-up does, before the runner opens a screen directly.
    std::function<void(Runtime&)> load_saves;
    // Creates the run-long service objects on the first screen of a run opened directly,
    // before that screen's own objects (start-up makes them itself).
    std::function<void(Screen&)> start_services;
    // What the game does when the player quits: the window closed, SIGTERM or SIGINT, the
    // app sent to the background, the page hidden. The run may end right after it, or
    // (sent to the background) go on later. May be empty.
    std::function<void(Runtime&)> quit;
    // Fits the current screen to the display again: the display turned or was resized,
    // or a kept screen came back. May be empty.
    std::function<void(Runtime&)> fit_display;
};

class Runtime {
public:
    Runtime(Platform platform, Game game, std::uint64_t seed);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    GameState& state() { return *state_; }
    const GameState& state() const { return *state_; }
    Screen& screen() { return *current_; }
    const Screen& screen() const { return *current_; }
    Rng& rng() { return rng_; }
    const Game& game() const { return game_; }
    Audio& audio() { return platform_.audio; }
    Storage& storage() { return *platform_.storage; }
    Device& device() { return platform_.device; }
    GameServices& game_services() { return platform_.game_services; }
    Analytics& analytics() { return platform_.analytics; }
    Log& log() { return platform_.log; }
    InterstitialAds& interstitial() { return platform_.interstitial ? *platform_.interstitial : none_; }
    RewardedVideoAds& rewarded() { return platform_.rewarded ? *platform_.rewarded : none_; }
    Notifications& notifications() { return platform_.notifications ? *platform_.notifications : none_; }
    Http& http() { return platform_.http ? *platform_.http : none_; }
    // Null on a platform without a share sheet.
    ShareSheet* share_sheet() { return platform_.share_sheet; }
    // Null on a platform where no view can open over the screen.
    Overlays* overlays() { return platform_.overlays; }

    // Opens the first screen of a kind at once (before any frame has run). `first`, when
    // given, runs on the new screen before the screen's own opening.
    void start(std::string_view kind, const std::function<void(Screen&)>& first = {});

    // Screen changes asked for during a frame happen at the end of that frame; asked for
    // between frames, at the end of the next one. Going to a kind that is kept resumes
    // it where it was; any other kind is built afresh. With `keep`, the screen being
    // left is kept (suspended): its objects and their alarms stand still until resumed.
    // A screen left without `keep` ends with its objects (no removal handlers run).
    // A kind the game has no screen for is refused with a line in the log.
    void goto_screen(std::string_view kind, bool keep = false);
    void restart_screen();
    // Starts the whole program over: a fresh record, no screens, the first screen.
    void restart_game();
    std::vector<std::string> kept_kinds() const;
    // The display changed shape: the current screen is fitted to it again at once (a
    // kept screen is fitted when it comes back).
    void display_changed() {
        if (game_.fit_display) game_.fit_display(*this);
    }

    // Input and asynchronous events are queued and handled in the next frame.
    void input(InputEvent event) { inputs_.push_back(std::move(event)); }
    void post_event(std::string source, nlohmann::json data);
    // Where the touch is while it is held down (as of this frame's input), and whether it
    // is held; once lifted, the place it went up.
    Vec2 touch_position() const { return touch_position_; }
    bool touch_held() const { return touch_held_; }
    // Whether the player is on the keys (or a game controller): from a key until the next
    // touch. The column cursor and the focus rings show only then.
    bool keys_in_use() const { return keys_in_use_; }
    bool testing_keys() const { return platform_.testing_keys; }

    // One frame: the providers' poll and the overlays' frame; then begin-of-frame, alarms,
    // asynchronous events, keys and touches (own presses before screen-wide presses),
    // ordinary frame, motion, outside-the-screen, end-of-frame, drawing (the overlays
    // last); then removed objects are freed and a screen change is made. While an
    // overlay is open it takes every input and the screen waits: only the asynchronous
    // events are delivered, every other phase stands still, and the screen is drawn as
    // it stands.
    void frame(Canvas& canvas);
    std::int64_t frames() const { return frames_; }
    ObjectId next_id() { return ObjectId{++last_id_}; }

private:
    void draw(Screen& s, Canvas& canvas);
    void handle_input(Screen& s, const InputEvent& event);
    void change_screen();
    std::unique_ptr<Screen> build(std::string_view kind);
    void carry_persistent(Screen& from, Screen& to);

    struct NoServices : InterstitialAds, RewardedVideoAds, Notifications, Http {
        void set_frequency(int, int) override {}
        void init(std::string_view, std::string_view, int) override {}
        void start(std::string_view, int) override {}
        void fetch() override {}
        void show() override {}
        std::vector<ScheduledNotification> scheduled() override { return {}; }
        void cancel(std::int64_t) override {}
        void schedule(std::int64_t, std::string_view, std::string_view, std::string_view) override {}
        void listen() override {}
        void get(std::string_view) override {}
    };
    Platform platform_;
    NoServices none_;
    Game game_;
    std::shared_ptr<GameState> state_;
    Rng rng_;
    std::unique_ptr<Screen> current_;
    std::vector<std::unique_ptr<Screen>> kept_;
    struct Change {
        std::string kind;
        bool keep = false;
        bool restart_game = false;
    };
    std::optional<Change> change_;
    std::deque<InputEvent> inputs_;
    Vec2 touch_position_{};
    bool touch_held_ = false;
    bool keys_in_use_ = false;
    std::deque<std::pair<std::string, nlohmann::json>> events_;
    std::vector<Object*> draw_order_;
    std::int64_t frames_ = 0;
    std::int64_t last_id_ = 0;
};
