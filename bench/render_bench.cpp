// One frame of a full board drawn by SDL's software renderer at 640 x 1136: the board,
// 42 chips, the HUD bar and its numbers. The art is rasterised before timing starts.
// Then the hint's frame redrawn whole and only where it changed, as a window does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "art/catalogue.hpp"
#include "assist/hint_finder.hpp"
#include "bench_support.hpp"
#include "kit/game_state.hpp"
#include "platform/changed_region.hpp"
#include "platform/sdl/offscreen.hpp"
#include "registry/registry.hpp"

namespace {

DisplayList full_board(int score) {
    DisplayList list;
    Canvas& c = list;
    c.begin({}, {255, 255, 255}, {0, 0, 0});
    c.sprite("spr_board_default", 0, 20, 232);
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < 7; ++r) c.sprite("spr_chip_set0", (k + r) % 11, 40 + 96 * k, 912 - 96 * r);
    c.sprite("spr_hud_bar", 1, 0, 0);
    c.text(std::to_string(score), 180, 110, 40, {255, 255, 255});
    c.text("20480", 460, 110, 40, {255, 255, 255});
    c.text("15", 575, 190, 40, {70, 69, 69});
    c.text("9", 55, 36, 34, {70, 69, 69});
    c.end();
    return list;
}

void BM_SoftwareFrameFullBoard(benchmark::State& state) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    const DisplayList list = full_board(1024);
    screen.draw(list);  // rasterises what the frame shows
    for (auto _ : state) {
        screen.draw(list);
        benchmark::DoNotOptimize(screen.pixel(0, 0));
    }
}
BENCHMARK(BM_SoftwareFrameFullBoard)->Unit(benchmark::kMillisecond);

// The same frame with a new score every frame: one string is rendered anew each time.
void BM_SoftwareFrameFullBoardNewScore(benchmark::State& state) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    screen.draw(full_board(0));
    std::vector<DisplayList> frames;
    for (int i = 0; i < 200; ++i) frames.push_back(full_board(1000 + 2 * i));
    std::size_t i = 0;
    for (auto _ : state) {
        screen.draw(frames[i++ % frames.size()]);
        benchmark::DoNotOptimize(screen.pixel(0, 0));
    }
}
BENCHMARK(BM_SoftwareFrameFullBoardNewScore)->Unit(benchmark::kMillisecond);

// Two frames in a row of a dealt classic board that nobody touches, once its hint shows.
std::pair<DisplayList, DisplayList> hint_frames() {
    const BenchFolder folder;
    HeadlessRunner runner(make_game(), folder.storage(), 1);
    Runtime& rt = runner.runtime();
    load_saves(rt);
    state(rt).timermode = 0;
    state(rt).scroll = 1;
    rt.start("GameScreen");
    frames_until(runner, [&] { return rt.screen().exists<Sparkle>(); }, 20 * 60, "the hint");
    runner.frames(30);
    std::pair<DisplayList, DisplayList> frames{runner.last_frame(), {}};
    runner.frames(1);
    frames.second = runner.last_frame();
    if (frames.first == frames.second) BenchFolder::fail("the hint's frame did not change");
    return frames;
}

// The hint's frame at the window's 720 x 1280: drawn whole, and only its changed region
// into the picture already there. part_over_whole is the second's time over the first's.
void BM_HintFrameInPartAgainstWhole(benchmark::State& state) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    const auto [before, after] = hint_frames();
    const ChangedRegion region = changed_region(before, after, art::catalogue());
    if (region.whole) BenchFolder::fail("the hint's frame changed as a whole");
    screen.art().rasterise(1280 / 1136.0);
    screen.art().finish();
    SdlCanvas& canvas = screen.canvas(720, 1280);
    replay(before, canvas);
    using Clock = std::chrono::steady_clock;
    Clock::duration whole{}, part{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        replay(after, canvas);
        screen.flush();
        const auto t1 = Clock::now();
        replay(after, region, art::catalogue(), canvas);
        screen.flush();
        whole += t1 - t0;
        part += Clock::now() - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["whole_us"] = std::chrono::duration<double, std::micro>(whole).count() / n;
    state.counters["part_us"] = std::chrono::duration<double, std::micro>(part).count() / n;
    state.counters["part_over_whole"] = static_cast<double>(part.count()) / static_cast<double>(whole.count());
}
BENCHMARK(BM_HintFrameInPartAgainstWhole)->Unit(benchmark::kMillisecond);

}  // namespace
