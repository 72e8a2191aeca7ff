// Playing a recorded timer game again, as the server verifies every ranked one: the CPU
// of one verification, and of one game frame in it. The games are real ones, played
// headless by a greedy hand (merges first, so the clock keeps being topped up) on seeds
// 1, 2, 3...; with STACKWELL_REPLAY_DIR set they are also written there, one file each,
// for scripts/server-load to post.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/headless/runner.hpp"
#include "platform/memory_storage.hpp"
#include "registry/game_recorder.hpp"
#include "registry/registry.hpp"
#include "registry/replay_check.hpp"

namespace {

// The top level of each column, -1 for an empty one.
std::array<int, 6> tops(const Screen& s) {
    std::array<int, 6> top{-1, -1, -1, -1, -1, -1};
    std::array<double, 6> y{};
    s.each<Chip>([&](const Chip& c) {
        const int k = geo::column_of(c.x);
        if (k >= 0 && (top[k] < 0 || c.y < y[k])) {
            top[k] = c.level;
            y[k] = c.y;
        }
    });
    return top;
}

Replay greedy_timer_game(std::uint64_t seed, int most_moves) {
    auto recorder = std::make_shared<GameRecorder>();
    HeadlessRunner runner(make_game(recorder), [](Log&) { return std::make_unique<MemoryStorage>(); }, seed);
    Runtime& rt = runner.runtime();
    rt.game().load_saves(rt);
    state(rt).tut = 1;
    state(rt).timermode = 1;
    rt.start(screens::kGame);
    runner.frames(200);
    auto tap = [&](int k) {
        const Vec2 at{80.0 + 96 * k, 700};
        rt.input(TouchBegan{at});
        runner.frames(1);
        rt.input(TouchEnded{at});
        runner.frames(12);
    };
    for (int move = 0; move < most_moves && !recorder->last_finished(); ++move) {
        const auto top = tops(rt.screen());
        int from = -1, to = -1;
        for (int a = 0; a < 6 && from < 0; ++a)
            for (int b = 0; b < 6 && from < 0; ++b)
                if (a != b && top[a] >= 0 && top[a] == top[b]) from = a, to = b;
        for (int a = 0; a < 6 && from < 0; ++a)
            for (int b = 0; b < 6 && from < 0; ++b)
                if (a != b && top[a] >= 0 && (top[b] < 0 || top[b] > top[a])) from = a, to = b;
        if (from < 0) break;
        tap(from);
        tap(to);
        runner.frames(8);
    }
    for (int n = 0; n < 20000 && !recorder->last_finished(); ++n) runner.frames(1);
    return recorder->last_finished().value_or(Replay{});
}

const std::vector<Replay>& games() {
    static const std::vector<Replay> all = [] {
        std::vector<Replay> out;
        const char* dir = std::getenv("STACKWELL_REPLAY_DIR");
        for (std::uint64_t seed = 1; seed <= 16; ++seed) {
            out.push_back(greedy_timer_game(seed, 2000));
            if (dir) std::ofstream(std::string(dir) + "/timer-" + std::to_string(seed) + ".replay", std::ios::binary)
                         << replay_to_bytes(out.back());
        }
        return out;
    }();
    return all;
}

void BM_VerifyTimerGame(benchmark::State& state) {
    const auto& all = games();
    std::int64_t frames = 0, bytes = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Replay& r = all[next++ % all.size()];
        const ReplayCheck check = check_replay(r);
        if (!check.ok()) state.SkipWithError(check.refusal.c_str());
        frames += check.frames;
        bytes += static_cast<std::int64_t>(replay_to_bytes(r).size());
        benchmark::DoNotOptimize(check.end.result);
    }
    state.counters["frames/game"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
    state.counters["bytes/game"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyTimerGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
