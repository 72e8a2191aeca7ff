// Start-up to the first presented frame: the software renderer made, the art painted
// in the background from the first moment, the saves loaded and the game screen opened
// and drawn. Also the time until every picture of the catalogue is a texture, and the
// memory peak of the whole start-up (ru_maxrss).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <sys/resource.h>

#include "art/catalogue.hpp"
#include "bench_support.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "platform/file_storage.hpp"
#include "platform/recorders.hpp"
#include "platform/sdl/offscreen.hpp"
#include "registry/registry.hpp"

namespace {

double peak_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct Desk {
    Log log;
    ServiceRecord record;
    RecordingAudio audio;
    RecordingDevice device{record};
    ScriptedGameServices services{record};
    RecordingAnalytics analytics{record};
    std::unique_ptr<FileStorage> storage;
    std::unique_ptr<OffscreenRenderer> screen;
    std::unique_ptr<Runtime> rt;

    explicit Desk(const std::filesystem::path& data) {
        screen = std::make_unique<OffscreenRenderer>(art::catalogue(), log, ArtTextures::default_workers());
        storage = std::make_unique<FileStorage>(data, log);
        rt = std::make_unique<Runtime>(Platform{audio, storage.get(), device, services, analytics, log}, make_game(), 1);
        load_saves(*rt);
        state(*rt).timermode = 1;
        rt->start("GameScreen");
        rt->frame(screen->canvas(640, 1136));
        benchmark::DoNotOptimize(screen->pixel(320, 568));
    }
};

// One folder for the whole run, as a player's: the tutorial done, removed at the end.
const std::filesystem::path& data_dir() {
    static const BenchFolder folder;
    return folder.path();
}

// The first start-up of the process, as the player's is: fontconfig, librsvg and the
// typeface are loaded for the first time. Its peak is the start-up's memory peak.
void BM_ColdStartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto desk = std::make_unique<Desk>(data_dir());
        state.PauseTiming();
        state.counters["peak_MB"] = peak_mb();
        desk.reset();  // waits for the pictures still being painted
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WarmStartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto desk = std::make_unique<Desk>(data_dir());
        state.PauseTiming();
        desk.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WarmStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Until the background workers have painted the whole catalogue, uploading as they go.
void BM_StartupUntilAllArtPainted(benchmark::State& state) {
    for (auto _ : state) {
        auto desk = std::make_unique<Desk>(data_dir());
        desk->screen->art().finish();
        state.PauseTiming();
        state.counters["peak_MB"] = peak_mb();
        desk.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupUntilAllArtPainted)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
