// Runtime: the screens of the game, the frame that runs them, and the platform the
// game talks to. One runtime is one run of the game; a test may build as many as it likes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/game.hpp"
#include "platform/input.hpp"
#include "platform/platform.hpp"
#include "platform/rng.hpp"
#include "platform/screen.hpp"

class Runtime {
public:
    Runtime(Platform platform, Game game, std::uint64_t seed);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The game's record of this run (the game reaches its own type from it).
    Record& record() { return *record_; }
    const Record& record() const { return *record_; }
    Screen& screen() { return *current_; }
    const Screen& screen() const { return *current_; }
    // The board's generator (deals, refills, the clearing's order), seeded afresh for
    // each game; `rng` is every other random choice (hints, offers, twinkles).
    Rng& board_rng() { return board_rng_; }
    Rng& rng() { return rng_; }
    const Game& game() const { return game_; }
    Audio& audio() { return platform_.audio; }
    Storage& storage() { return *platform_.storage; }
    bool has_storage() const { return platform_.storage != nullptr; }
    Device& device() { return platform_.device; }
    GameServices& game_services() { return platform_.game_services; }
    Analytics& analytics() { return platform_.analytics; }
    Log& log() { return platform_.log; }
    // The optional services: a platform without one answers with a client that does
    // nothing and never answers.
    InterstitialAds& interstitial();
    RewardedVideoAds& rewarded();
    Notifications& notifications();
    Http& http();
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

    // Input and asynchronous events are queued and handled in the next frame. A touch's
    // position is taken in whole design units, within a million of the origin, so that a
    // recording of it plays back exactly.
    void input(InputEvent event);
    void post_event(std::string source, nlohmann::json data);
    // Where the touch is while it is held down (as of this frame's input), and whether it
    // is held; once lifted, the place it went up.
    Vec2 touch_position() const { return touch_position_; }
    bool touch_held() const { return touch_held_; }
    // Whether the player is on the keys (or a game controller): from a key until the next
    // touch. The column cursor and the focus rings show only then.
    bool keys_in_use() const { return keys_in_use_; }
    bool testing_keys() const { return platform_.testing_keys; }
    // Whether an overlay covers the screen, so the player cannot play it now. Under most
    // the screen waits whole; under one that lets it run on (the card asking to turn a
    // phone upright), the rules that count the player's own time (a clock) wait by this.
    bool player_away() const;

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

    struct NoServices;
    Platform platform_;
    std::unique_ptr<NoServices> none_;
    Game game_;
    std::shared_ptr<Record> record_;
    Rng rng_;
    Rng board_rng_;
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
    struct Events;  // the asynchronous events not yet delivered
    std::unique_ptr<Events> events_;
    std::vector<Object*> draw_order_;
    std::int64_t frames_ = 0;
    std::int64_t last_id_ = 0;
};
