#include "registry/replay_check.hpp"

#include <algorithm>
#include <ctime>

#include "registry/registry.hpp"
#include "registry/game_recorder.hpp"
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
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// What a replay is played on: nothing is drawn, heard, shown or sent.
struct Quiet : Audio, Device, GameServices, Analytics, Canvas {
    double volume = 0;
    void play(std::string_view) override {}
    void set_master_volume(double v) override { volume = v; }
    double master_volume() const override { return volume; }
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

bool is_input(ReplayEvent::Kind k) {
    using K = ReplayEvent::Kind;
    return k == K::press || k == K::move || k == K::release || k == K::key;
}

InputEvent input_of(const ReplayEvent& e) {
    const Vec2 at{static_cast<double>(e.x), static_cast<double>(e.y)};
    switch (e.kind) {
        case ReplayEvent::Kind::press: return TouchBegan{at};
        case ReplayEvent::Kind::move: return TouchMoved{at};
        case ReplayEvent::Kind::release: return TouchEnded{at};
        default: return KeyPressed{e.key};
    }
}

void give_stock(GameState& s, const std::array<std::int64_t, 3>& stock, std::int64_t cap) {
    s.pu_freezer = static_cast<int>(std::clamp<std::int64_t>(stock[0], 0, cap));
    s.pu_popper = static_cast<int>(std::clamp<std::int64_t>(stock[1], 0, cap));
    s.pu_booster = static_cast<int>(std::clamp<std::int64_t>(stock[2], 0, cap));
}

// A game that stops running (no frame of its own for this many frames) has left play.
constexpr int kMostFramesAway = 10;

}  // namespace

ReplayCheck play_replay(Runtime& rt, const Replay& replay, const ReplayCaps& caps, const std::function<void()>& run_frame,
                        const std::function<std::optional<Replay>()>& finished,
                        const std::function<std::int64_t()>& game_frames) {
    ReplayCheck check;
    check.mode = replay.mode;
    auto refuse = [&](const char* why) {
        check.refusal = why;
        return check;
    };
    if (replay.rules != kRulesVersion) return refuse(refusals::kRulesVersion);
    if (replay.end_frame > caps.max_frames) return refuse(refusals::kOverCaps);
    if (replay.end_frame <= 0) return refuse(refusals::kNoGameOver);
    if (static_cast<std::int64_t>(replay.events.size()) > caps.max_events_per_frame * replay.end_frame)
        return refuse(refusals::kOverCaps);
    // Every input is handled in a frame of the game (1 on); a quit and a resume follow
    // the frame they came after.
    std::int64_t previous = 0;
    for (const ReplayEvent& e : replay.events) {
        const std::int64_t first = is_input(e.kind) || e.kind == ReplayEvent::Kind::stock ? 1 : 0;
        if (e.frame < previous || e.frame < first) return refuse(refusals::kOutOfOrder);
        previous = e.frame;
    }
    if (previous > replay.end_frame) return refuse(refusals::kAfterEnd);

    GameState& s = state(rt);
    if (rt.game().load_saves) rt.game().load_saves(rt);
    s.tut = 1;
    s.sound = 0;
    s.timermode = replay.mode;
    s.scroll = replay.opening;
    s.new_game = s.resume = 0;
    give_stock(s, replay.stock, caps.max_stock);
    rt.start(screens::kGame);

    const double cpu_start = thread_cpu_seconds();
    std::size_t next = 0;
    int away = 0;
    for (std::int64_t runs = 0;; ++runs) {
        if (finished()) break;
        const std::int64_t frame = game_frames();
        if (frame >= replay.end_frame) return refuse(refusals::kNoGameOver);
        if ((runs & 255) == 255 && thread_cpu_seconds() - cpu_start > caps.cpu_seconds) return refuse(refusals::kOverCaps);
        // What followed the frame just run: a quit, and the game continued from its save.
        for (; next < replay.events.size() && replay.events[next].frame == frame && !is_input(replay.events[next].kind);
             ++next) {
            const ReplayEvent& e = replay.events[next];
            if (e.kind == ReplayEvent::Kind::quit && rt.game().quit) rt.game().quit(rt);
            if (e.kind == ReplayEvent::Kind::resume) {
                s.scroll = e.opening;
                s.resume = 1;
                give_stock(s, e.stock, caps.max_stock);
                rt.start(screens::kGame);
            }
        }
        // A game left for the options or the shop comes straight back, handed nothing
        // meanwhile: what was done there is no part of the game.
        if (rt.screen().kind() != screens::kGame) {
            const auto kept = rt.kept_kinds();
            if (std::find(kept.begin(), kept.end(), screens::kGame) == kept.end()) return refuse(refusals::kNoGameOver);
            rt.goto_screen(screens::kGame);
            run_frame();
            if (++away > kMostFramesAway) return refuse(refusals::kNoGameOver);
            continue;
        }
        // What the next frame is handed; a quit after that frame waits for it to run.
        for (; next < replay.events.size() && replay.events[next].frame == frame + 1 &&
               (is_input(replay.events[next].kind) || replay.events[next].kind == ReplayEvent::Kind::stock);
             ++next) {
            const ReplayEvent& e = replay.events[next];
            if (is_input(e.kind)) rt.input(input_of(e));
            if (e.kind == ReplayEvent::Kind::stock) give_stock(s, e.stock, caps.max_stock);
        }
        if (next < replay.events.size() && replay.events[next].frame <= frame) return refuse(refusals::kOutOfOrder);
        const std::array<int, 3> before = {s.pu_freezer, s.pu_popper, s.pu_booster};
        run_frame();
        const std::array<int, 3> after = {state(rt).pu_freezer, state(rt).pu_popper, state(rt).pu_booster};
        for (int k = 0; k < 3; ++k) check.used[k] += std::max(0, before[k] - after[k]);
        away = game_frames() == frame ? away + 1 : 0;
        if (away > kMostFramesAway) return refuse(refusals::kNoGameOver);
    }
    const std::optional<Replay> done = finished();
    if (next < replay.events.size()) return refuse(refusals::kAfterEnd);
    check.end = done->end;
    check.frames = done->end_frame;
    if (done->end_frame != replay.end_frame || !(done->end == replay.end)) return refuse(refusals::kEndDiffers);
    return check;
}

std::optional<Replay> read_replay_file(std::string_view bytes, std::string& why) {
    std::string_view text = bytes;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    if (bytes.starts_with("SWRP")) return replay_from_bytes(bytes, why);
    return replay_from_text(text, why);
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
    Runtime rt(platform, make_game(recorder), replay.seed);
    return play_replay(
        rt, replay, caps, [&] { rt.frame(quiet); }, [&] { return recorder->last_finished(); },
        [&] { return recorder->game_frames(); });
}
