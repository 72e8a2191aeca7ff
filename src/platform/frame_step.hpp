// What every window backend does once a display frame: feed the input, run the game
// frames the wall clock asks for, and draw and present the picture if it changed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/display_list.hpp"
#include "platform/input.hpp"
#include "platform/runtime.hpp"

// Real time for rules that count frames: a fixed step with an accumulator. A display
// slower than the game runs several game frames per display frame, a faster one none
// on some; after a stall (a hidden tab, a debugger) at most kMostFrames run at once
// and the rest of the time is dropped, so the game slows rather than fast-forwards.
class FrameClock {
public:
    static constexpr int kMostFrames = 4;
    explicit FrameClock(double frames_per_second) : period_(1000.0 / frames_per_second) {}

    // The game frames due at `now_ms` (milliseconds on any steady clock). The first call
    // starts the clock with one frame.
    int due(double now_ms);
    // Counts afresh from `now_ms`: the time away (a pause) is not caught up.
    void restart(double now_ms);
    // Milliseconds from `now_ms` until the next frame is due (0 when it is).
    double wait(double now_ms) const;

private:
    double period_;
    double next_ = 0;
    bool started_ = false;
};

class FrameStep {
public:
    FrameStep(Runtime& rt, double frames_per_second) : rt_(rt), clock_(frames_per_second) {}

    // The backend's input, taken frame by frame: a press and its release reach the game
    // in different frames, however quick the click, as a finger's would.
    std::deque<InputEvent> inputs;
    // Drawn over every frame, in the same picture, within the screen's safe view (the
    // share sheet's notice).
    std::function<void(Canvas&, const View&)> over;
    // After each game frame (the desktop's number keys release their press then).
    std::function<void()> after_frame;

    // One display frame at `now_ms`: runs the game frames due, and calls `draw` when the
    // picture differs from the one on the display or the display lost it (`shown()`
    // then holds both). Returns the game frames run.
    int step(double now_ms, const std::function<void(const PresentedFrames&)>& draw);

    PresentedFrames& shown() { return shown_; }
    FrameClock& clock() { return clock_; }
    // The presses handed to the game so far.
    std::int64_t presses() const { return presses_; }

private:
    void feed();
    Runtime& rt_;
    FrameClock clock_;
    PresentedFrames shown_;
    std::int64_t presses_ = 0;
};
