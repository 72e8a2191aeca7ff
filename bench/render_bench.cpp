// One frame of a full board drawn by SDL's software renderer at 640 x 1136: the board,
// 42 chips, the HUD bar and its numbers. The art is rasterised before timing starts.
#include <benchmark/benchmark.h>

#include <string>

#include "art/catalogue.hpp"
#include "platform/sdl/offscreen.hpp"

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

}  // namespace
