// Real time for rules that count frames: whatever the display's rate, the game runs 60
// frames a second, and after a stall it catches up only a few frames, then slows.
#include <gtest/gtest.h>

#include <vector>

#include "kit/game_state.hpp"
#include "platform/frame_step.hpp"
#include "platform/headless/runner.hpp"

namespace {

// Game frames run over `seconds` of display frames at `hz`, from a clock started at 0.
int frames_over(FrameClock& clock, double hz, double seconds, double from_ms = 0) {
    int frames = 0;
    for (double t = from_ms; t < from_ms + seconds * 1000; t += 1000 / hz) frames += clock.due(t);
    return frames;
}

TEST(FrameClock, RunsTheGamesRateAtAnyDisplayRate) {
    struct Case {
        double hz;
        int most_at_once;
    };
    for (const Case c : {Case{30, 2}, Case{50, 2}, Case{60, 1}, Case{75, 1}, Case{120, 1}, Case{144, 1}}) {
        SCOPED_TRACE(c.hz);
        FrameClock clock(60);
        int total = 0, most = 0;
        for (double t = 0; t < 10'000; t += 1000 / c.hz) {
            const int n = clock.due(t);
            total += n;
            most = std::max(most, n);
        }
        EXPECT_NEAR(total, 600, 2);
        EXPECT_LE(most, c.most_at_once);
    }
}

TEST(FrameClock, AStallCatchesUpAFewFramesAndTheRestOfItIsDropped) {
    FrameClock clock(60);
    EXPECT_NEAR(frames_over(clock, 60, 1), 60, 1);
    EXPECT_EQ(clock.due(6000), FrameClock::kMostFrames) << "five seconds away: a hidden tab, a debugger";
    EXPECT_NEAR(frames_over(clock, 60, 1, 6000 + 1000.0 / 60), 60, 1) << "then the game's own pace again";
    // A display slower than the cap allows: the game slows rather than skips.
    FrameClock slow(60);
    EXPECT_NEAR(frames_over(slow, 10, 10), 10 * 10 * FrameClock::kMostFrames, FrameClock::kMostFrames);
}

TEST(FrameClock, ARestartDoesNotCatchUpTheTimeAway) {
    FrameClock clock(60);
    frames_over(clock, 60, 1);
    clock.restart(60'000);
    EXPECT_EQ(clock.due(60'000), 1);
    EXPECT_EQ(clock.due(60'005), 0);
    EXPECT_NEAR(clock.wait(60'005), 1000.0 / 60 - 5, 1e-9);
}

// A click's press and release arrive together between two display frames; the game
// takes them in two frames, as it would a finger's, and draws once per display frame.
TEST(FrameStep, APressAndItsReleaseReachTheGameInDifferentFrames) {
    Game game;
    game.make_state = [] { return std::make_shared<GameState>(); };
    game.screens["Empty"] = [](Screen&) {};
    HeadlessRunner runner(std::move(game), nullptr, 1);
    runner.runtime().start("Empty");
    FrameStep step(runner.runtime(), 60);
    std::vector<bool> held;
    step.after_frame = [&] { held.push_back(runner.runtime().touch_held()); };
    int draws = 0;
    auto draw = [&](const PresentedFrames&) { ++draws; };
    step.step(0, draw);
    step.inputs = {TouchBegan{{10, 10}}, TouchEnded{{10, 10}}};
    EXPECT_EQ(step.step(2000.0 / 60, draw), 2);  // a display at 30 Hz: two game frames
    EXPECT_EQ(held, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(step.presses(), 1);
    EXPECT_EQ(draws, 1) << "the first picture, then nothing changed";
}

}  // namespace
