// One frame of the runtime with 60 busy objects: each moves, asks a collision question
// and re-arms an alarm every frame. This is the runtime's own cost, without game rules.
#include <benchmark/benchmark.h>

#include "kit/game_state.hpp"
#include "platform/headless/runner.hpp"

namespace {

struct Busy : Object {
    std::string_view kind() const override { return "Busy"; }
    int hits = 0;
    void on_create() override {
        mask = {0, 0, 80, 96};
        solid = true;
        hspeed = 1;
        alarm[0] = 3;
    }
    void on_alarm(int) override { alarm[0] = 3; }
    void on_frame() override {
        if (!screen().place_free(*this, 0, 1)) ++hits;
        if (x > 600) x = 0;
    }
};

void BM_RuntimeFrame60Objects(benchmark::State& state) {
    Game game;
    game.make_state = [] { return std::make_shared<GameState>(); };
    game.screens["Busy"] = [](Screen& s) {
        for (int i = 0; i < 60; ++i) s.create<Busy>((i % 6) * 96.0, (i / 6) * 100.0);
    };
    HeadlessRunner runner(std::move(game), nullptr, 1);
    runner.runtime().start("Busy");
    runner.frames(10);  // grow the recorded frame to its size first
    for (auto _ : state) runner.frames(1);
}
BENCHMARK(BM_RuntimeFrame60Objects);

}  // namespace
