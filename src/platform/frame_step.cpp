/*
 * Turns wall-clock time into whole game frames. For each frame due, step() feeds input, runs the
 * game and records over the same list, so only the last frame's picture is compared and drawn, at
 * most once per call.
 */
#include "platform/frame_step.hpp"

#include <algorithm>
#include <variant>

namespace {

// A frame a little early is on time: display frames jitter around the game's.
constexpr double kSlackMs = 1;

}  // namespace

int FrameClock::due(double now_ms) {
    if (!started_) restart(now_ms);
    int frames = 0;
    while (frames < kMostFrames && now_ms + kSlackMs >= next_) {
        ++frames;
        next_ += period_;
    }
    // At 50 frames a second with next_ at 20, a call at 200 runs four frames, which brings next_
    // to 100, then moves it to 200.
    if (now_ms >= next_) next_ = now_ms;  // past the cap: the rest of the time is dropped
    return frames;
}

void FrameClock::restart(double now_ms) {
    started_ = true;
    next_ = now_ms;
}

double FrameClock::wait(double now_ms) const { return std::max(0.0, next_ - now_ms); }

void FrameStep::feed() {
    // A release queued behind a press from this same call stays at the front for the next frame;
    // the release of an earlier frame's press goes straight through.
    for (bool pressed = false; !inputs.empty(); inputs.pop_front()) {
        const InputEvent& e = inputs.front();
        if (pressed && std::holds_alternative<TouchEnded>(e)) break;
        if (std::holds_alternative<TouchBegan>(e)) {
            pressed = true;
            ++presses_;
        }
        rt_.input(e);
    }
}

int FrameStep::step(double now_ms, const std::function<void(const PresentedFrames&)>& draw) {
    const int frames = clock_.due(now_ms);
    for (int i = 0; i < frames; ++i) {
        feed();
        rt_.frame(shown_.next());
        if (over) over(shown_.next(), rt_.screen().safe_view());
        if (after_frame) after_frame();
    }
    if (frames > 0 && shown_.changed()) draw(shown_);
    return frames;
}
