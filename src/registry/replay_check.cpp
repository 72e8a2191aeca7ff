/*
 * Plays a recorded game again, frame by frame, and compares the end it reaches with the end the
 * replay claims. ReplayPlay's constructor turns away malformed replays and opens the game; each
 * step then hands over the events due and runs one frame. A GameRecorder inside the same runtime
 * counts the game's frames and delivers the finished game, which is how the player learns where it
 * stands. check_replay runs this to the end in silence, while WatchedRun leaves the pace to its
 * caller and keeps the picture.
 */
#include "registry/replay_check.hpp"

#include <algorithm>
#include <ctime>
#include <limits>

#include "registry/registry.hpp"
#include "registry/game_recorder.hpp"
#include "core/board.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/log.hpp"
#include "platform/memory_storage.hpp"
#include "platform/audio.hpp"
#include "platform/device.hpp"
#include "platform/platform.hpp"
#include "platform/services.hpp"

namespace {

// Seconds of CPU this thread has used.
double thread_cpu_seconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#else
    // Without a thread clock this is the processor time of the whole process, so work on other
    // threads counts towards the cap too.
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// What a replay is played on: nothing is drawn, heard, shown or sent.
struct Quiet : Audio, Device, GameServices, Analytics, Canvas {
    double volume = 0;
    void play(std::string_view) override {}
    void set_master_volume(double v) override { volume = v; }
    double master_volume() const override { return volume; }
    // A fixed size, so that nothing laid out from it differs between machines.
    Vec2 display_size() const override { return {640, 1136}; }
    void set_window_size(Vec2) override {}
    std::string os() const override { return "linux"; }
    bool network_available() const override { return false; }
    void open_url(std::string_view) override {}
    void show_message(std::string_view) override {}
    void sign_in() override {}
    bool signed_in() const override { return false; }
    bool available() const override { return false; }
    void post_achievement(std::string_view, double) override {}
    void post_score(std::string_view, long long) override {}
    void show_leaderboards() override {}
    void show_achievements() override {}
    void start(std::string_view, bool) override {}
    void event(std::string_view, std::string_view) override {}
    void screen_view(std::string_view) override {}
    void begin(const View&, Rgb, Rgb) override {}
    void sprite(std::string_view, int, double, double, const SpriteDraw&) override {}
    void rect(const Box&, Rgb, double) override {}
    void gradient(const Box&, Rgb, Rgb, double) override {}
    void text(std::string_view, double, double, double, Rgb, double, Align) override {}
    void end() override {}
};

// Inputs are handed to the frame about to run. A stock change goes in with them but is no input; a
// quit or a resume is acted on between frames.
bool is_input(ReplayEvent::Kind k) {
    using K = ReplayEvent::Kind;
    return k == K::press || k == K::move || k == K::release || k == K::key;
}

// For inputs only: any other kind would come out as a key press, so callers ask is_input first.
InputEvent input_of(const ReplayEvent& e) {
    const Vec2 at{static_cast<double>(e.x), static_cast<double>(e.y)};
    switch (e.kind) {
        case ReplayEvent::Kind::press: return TouchBegan{at};
        case ReplayEvent::Kind::move: return TouchMoved{at};
        case ReplayEvent::Kind::release: return TouchEnded{at};
        default: return KeyPressed{e.key};
    }
}

// The order is that of the recorder's stock_of: freezer, popper, booster. Clamping comes before
// the narrowing to int, so a huge count ends at the cap instead of wrapping: with a cap of 50, 70
// gives 50 and -3 gives 0.
void give_stock(GameState& s, const std::array<std::int64_t, 3>& stock, std::int64_t cap) {
    s.pu_freezer = static_cast<int>(std::clamp<std::int64_t>(stock[0], 0, cap));
    s.pu_popper = static_cast<int>(std::clamp<std::int64_t>(stock[1], 0, cap));
    s.pu_booster = static_cast<int>(std::clamp<std::int64_t>(stock[2], 0, cap));
}

// What a replay is refused for before any frame is played, or null.
const char* refusal_before_play(const Replay& replay, const ReplayCaps& caps) {
    if (replay.rules != kRulesVersion) return refusals::kRulesVersion;
    if (replay.end_frame > caps.max_frames) return refusals::kOverCaps;
    if (replay.end_frame <= 0) return refusals::kNoGameOver;
    // The frame count is already known to lie between 1 and its cap, which bounds this product. At
    // 2 events a frame, 100 frames allow 200 events and refuse 201.
    if (static_cast<std::int64_t>(replay.events.size()) > caps.max_events_per_frame * replay.end_frame)
        return refusals::kOverCaps;
    // Every input is handled in a frame of the game (1 on); a quit and a resume follow
    // the frame they came after.
    std::int64_t previous = 0;
    for (const ReplayEvent& e : replay.events) {
        const std::int64_t first = is_input(e.kind) || e.kind == ReplayEvent::Kind::stock ? 1 : 0;
        // Equal frames pass, as one frame may take several inputs. Falling ones cannot, because
        // step walks the list once and never turns back.
        if (e.frame < previous || e.frame < first) return refusals::kOutOfOrder;
        previous = e.frame;
    }
    if (previous > replay.end_frame) return refusals::kAfterEnd;
    return nullptr;
}

// A game that stops running (no frame of its own for this many frames) has left play.
constexpr int kMostFramesAway = 10;

}  // namespace

ReplayPlay::ReplayPlay(Runtime& rt, const Replay& replay, const ReplayCaps& caps, std::function<void()> run_frame,
                       std::function<std::optional<Replay>()> finished, std::function<std::int64_t()> game_frames)
    : rt_(rt), replay_(replay), caps_(caps), run_frame_(std::move(run_frame)), finished_(std::move(finished)),
      game_frames_(std::move(game_frames)) {
    check_.mode = replay.mode;
    // A replay refused here never starts the runtime; ended_ is set, so the first step returns
    // false.
    if (const char* why = refusal_before_play(replay, caps)) {
        refuse(why);
        return;
    }
    GameState& s = state(rt);
    // Loaded first, so that the saves cannot overwrite the fields set below.
    if (rt.game().load_saves) rt.game().load_saves(rt);
    // The recorder ignores a game with tut below 1, and without its recording finished_ would
    // never report an end.
    s.tut = 1;
    s.sound = 0;
    s.timermode = replay.mode;
    s.scroll = replay.opening;
    s.new_game = s.resume = 0;
    // Given before the game opens, because the recorder notes the opening stock at that moment.
    give_stock(s, replay.stock, caps.max_stock);
    rt.start(screens::kGame);
    cpu_start_ = thread_cpu_seconds();
}

bool ReplayPlay::refuse(const char* why) {
    check_.refusal = why;
    ended_ = true;
    return false;
}

bool ReplayPlay::step() {
    if (ended_) return false;
    // Asked before the frame limit: a game that is over on exactly its last frame has a count
    // equal to end_frame and would otherwise be refused as unfinished.
    if (finished_()) {
        finish();
        return false;
    }
    Runtime& rt = rt_;
    GameState& s = state(rt);
    const std::int64_t frame = game_frames_();
    if (frame >= replay_.end_frame) return refuse(refusals::kNoGameOver);
    // The clock is read on one step in 256, so an overrun may be noticed that much later.
    if ((runs_++ & 255) == 255 && thread_cpu_seconds() - cpu_start_ > caps_.cpu_seconds)
        return refuse(refusals::kOverCaps);
    // What followed the frame just run: a quit, and the game continued from its save.
    for (; next_ < replay_.events.size() && replay_.events[next_].frame == frame && !is_input(replay_.events[next_].kind);
         ++next_) {
        const ReplayEvent& e = replay_.events[next_];
        if (e.kind == ReplayEvent::Kind::quit && rt.game().quit) rt.game().quit(rt);
        if (e.kind == ReplayEvent::Kind::resume) {
            // Opening and stock are set before the screen starts, since the recorder copies both
            // into its own resume event as the game opens.
            s.scroll = e.opening;
            s.resume = 1;
            give_stock(s, e.stock, caps_.max_stock);
            rt.start(screens::kGame);
        }
    }
    // A game left for the options or the shop comes straight back, handed nothing
    // meanwhile: what was done there is no part of the game.
    if (rt.screen().kind() != screens::kGame) {
        const auto kept = rt.kept_kinds();
        if (std::find(kept.begin(), kept.end(), screens::kGame) == kept.end()) return refuse(refusals::kNoGameOver);
        rt.goto_screen(screens::kGame);
        run_frame_();
        // Ten frames away in a row are allowed and the eleventh is refused. The count starts again
        // once the game runs a frame of its own.
        if (++away_ > kMostFramesAway) return refuse(refusals::kNoGameOver);
        return true;
    }
    // What the next frame is handed; a quit after that frame waits for it to run.
    for (; next_ < replay_.events.size() && replay_.events[next_].frame == frame + 1 &&
           (is_input(replay_.events[next_].kind) || replay_.events[next_].kind == ReplayEvent::Kind::stock);
         ++next_) {
        // With 41 game frames run, these are the events dated 42. A quit dated 42 stops the loop
        // and is met at the top of the next step.
        const ReplayEvent& e = replay_.events[next_];
        if (is_input(e.kind)) rt.input(input_of(e));
        if (e.kind == ReplayEvent::Kind::stock) give_stock(s, e.stock, caps_.max_stock);
    }
    // Whatever is still dated at or before the current frame can no longer be handed over, such as
    // an input listed behind a quit of the same frame.
    if (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) return refuse(refusals::kOutOfOrder);
    // Taken after any stock event, so that a purchase does not blur the count of power-ups used.
    const std::array<int, 3> before = {s.pu_freezer, s.pu_popper, s.pu_booster};
    run_frame_();
    const std::array<int, 3> after = {state(rt).pu_freezer, state(rt).pu_popper, state(rt).pu_booster};
    // Only a fall counts: 3 to 2 adds one use, while 2 to 5 adds none and cancels none.
    for (int k = 0; k < 3; ++k) check_.used[k] += std::max(0, before[k] - after[k]);
    away_ = game_frames_() == frame ? away_ + 1 : 0;
    if (away_ > kMostFramesAway) return refuse(refusals::kNoGameOver);
    return true;
}

void ReplayPlay::finish() {
    ended_ = true;
    const std::optional<Replay> done = finished_();
    // The game was over before its recorded events ran out.
    if (next_ < replay_.events.size()) {
        refuse(refusals::kAfterEnd);
        return;
    }
    // The end computed here, not the one claimed. It is filled in even when the two differ, so the
    // caller can see what this run came to.
    check_.end = done->end;
    check_.frames = done->end_frame;
    if (done->end_frame != replay_.end_frame || !(done->end == replay_.end)) refuse(refusals::kEndDiffers);
}

ReplayCheck play_replay(Runtime& rt, const Replay& replay, const ReplayCaps& caps, const std::function<void()>& run_frame,
                        const std::function<std::optional<Replay>()>& finished,
                        const std::function<std::int64_t()>& game_frames) {
    ReplayPlay play(rt, replay, caps, run_frame, finished, game_frames);
    while (play.step()) {
    }
    return play.check();
}

nlohmann::json replay_end_json(const ReplayCheck& check) {
    return {{"mode", check.mode == 1 ? "timer" : "classic"},
            {"result", check.end.result},
            {"score", check.end.score},
            {"moves", check.end.moves},
            {"twozerofoureight", check.end.twozerofoureight},
            {"board", check.end.board},
            {"frames", check.frames},
            {"used", {{"freezer", check.used[0]}, {"popper", check.used[1]}, {"booster", check.used[2]}}}};
}

ReplayCheck check_replay(const Replay& replay, const ReplayCaps& caps) {
    Quiet quiet;
    Log log;
    MemoryStorage storage;
    Platform platform{quiet, &storage, quiet, quiet, quiet, log};
    auto recorder = std::make_shared<GameRecorder>();
    // Seeded with the replay's seed, because a fresh recorder without a ticket deals its first
    // game from the run's seed. The recorder is shared with the callbacks below, which read the
    // game's progress from it.
    Runtime rt(platform, make_game(recorder), replay.seed);
    return play_replay(
        rt, replay, caps, [&] { rt.frame(quiet); }, [&] { return recorder->last_finished(); },
        [&] { return recorder->game_frames(); });
}

namespace {

// The watched game's sounds, on the player's own audio while they are to be heard.
struct Heard : Audio {
    explicit Heard(Audio& player) : out(player) {}
    Audio& out;
    bool on = false;
    void play(std::string_view role) override {
        // A sound played while off is dropped, not held back for later.
        if (on) out.play(role);
    }
    void set_master_volume(double) override {}  // the player's sound setting holds
    double master_volume() const override { return out.master_volume(); }
};

class WatchedRun : public WatchedGame {
public:
    WatchedRun(const Replay& replay, Audio& audio)
        : replay_(replay),
          heard_(audio),
          platform_{heard_, &storage_, quiet_, quiet_, quiet_, log_},
          rt_(platform_, make_game(recorder_), replay.seed),
          // Watched for as long as the player likes: no CPU cap, only the frames'.
          play_(rt_, replay_, ReplayCaps{.cpu_seconds = std::numeric_limits<double>::infinity()},
                [this] { run_frame(); }, [this] { return recorder_->last_finished(); },
                [this] { return recorder_->game_frames(); }) {}

    void step() override { play_.step(); }
    bool ended() const override { return play_.ended(); }
    std::string refusal() const override { return play_.check().refusal; }
    Replay::End end() const override { return play_.check().end; }
    std::int64_t game_frame() const override { return recorder_->game_frames(); }
    const DisplayList& picture() const override { return shown_; }
    void set_heard(bool heard) override { heard_.on = heard; }

private:
    void run_frame() {
        // The frames the game is away (its options opened by the replay's Escape, for one
        // frame) are not shown, nor a won classic game's fade to nothing: the picture
        // stays on the board it was won on. Nor is its cog, which nobody watching can press.
        const Board* board = rt_.screen().first<Board>();
        // A screen without a board still counts as shown; only a board that has begun to fade does
        // not.
        const bool on_board = rt_.screen().kind() == screens::kGame && !(board && board->alpha < 1);
        // Repeated before each frame, as a game continued from its save opens its screen anew.
        rt_.screen().each<OptionsButton>([](OptionsButton& b) { b.visible = false; });
        // The frame runs in full either way, so the game's course does not depend on what is
        // shown. Drawing to away_ leaves shown_ with its last picture.
        rt_.frame(on_board ? static_cast<Canvas&>(shown_) : static_cast<Canvas&>(away_));
    }

    // Members are built in this order. The runtime needs the platform and the recorder, and play_
    // opens the game in the runtime at once, so it has to stay last.
    Replay replay_;
    Quiet quiet_;
    Heard heard_;
    Log log_;
    MemoryStorage storage_;
    Platform platform_;
    std::shared_ptr<GameRecorder> recorder_ = std::make_shared<GameRecorder>();
    Runtime rt_;
    DisplayList shown_, away_;
    ReplayPlay play_;
};

}  // namespace

// The game is already open on return. A refused replay still yields an object, with ended() true
// and the reason in refusal(). The audio is held by reference and must outlive it.
std::unique_ptr<WatchedGame> watch_replay(const Replay& replay, Audio& audio) {
    return std::make_unique<WatchedRun>(replay, audio);
}
