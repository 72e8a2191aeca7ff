// One frame of game logic on the busiest board: 42 chips, a lifted chip falling through
// a seven-merge chain, multiplier popups and bursts alive.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_support.hpp"
#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "core/slots.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "platform/headless/runner.hpp"
#include "registry/registry.hpp"
#include "screens/game/game_screen.hpp"

namespace {

void BM_BusiestBoardFrame(benchmark::State& state) {
    const BenchFolder folder;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessRunner runner(make_game(), folder.storage(), 1);
        Runtime& rt = runner.runtime();
        load_saves(rt);
        ::state(rt).scroll = 1;
        rt.start("GameScreen");
        frames_until(runner, [&] { return !rt.screen().exists<BoardBuilder>(); }, 600, "the deal");
        // Column 2 is a chain 256, 128 ... 4, 4 from the bottom; column 1 holds the 4 to
        // drop on it; the other columns are full.
        const std::vector<std::vector<int>> columns = {{2, 3, 2, 3, 2, 3, 1}, {7, 6, 5, 4, 3, 2, 1},
                                                       {0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1},
                                                       {3, 4, 3, 4, 3, 4, 3}, {5, 6, 5, 6, 5, 6, 5}};
        for (int k = 0; k < 6; ++k) place_column(rt.screen(), k, columns[k]);
        runner.frames(1);
        refresh_slots(rt.screen());
        Board& board = *rt.screen().first<Board>();
        rt.input(TouchBegan{{80, 700}});
        runner.frames(1);
        rt.input(TouchEnded{{80, 700}});
        frames_until(runner, [&] { return board.drop == Board::kWaiting; }, 600, "the lift");
        runner.frames(1);
        rt.input(TouchBegan{{176, 700}});
        state.ResumeTiming();
        // Every frame of the drop and its chain, until the lift is over.
        int chain = 0;
        do {
            runner.frames(1);
            ++frames;
            if (++chain > 2000) BenchFolder::fail("the drop and its chain did not end within 2000 frames");
        } while (!board.select.is_zero());
    }
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BusiestBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
