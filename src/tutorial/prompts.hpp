// The tutorial's two prompts and its end. "Match the numbers" slides in once the board is
// dealt and leaves after the player has moved and scored; "Get to 2048" follows and
// leaves when the 2048 turns into a coin star. Then the white-out waits for the last chip
// to be popped and turns the screen white on its way to the tutorial-done screen.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace prompts {
inline constexpr double kY = 280;
inline constexpr double kBoxW = kDesignW, kBoxH = 120;
inline constexpr double kEnterGravity = 0.5, kBounceGravity = 1;
inline constexpr double kMaxSpeed = 15;
inline constexpr double kFirstBounce = 8, kBounceDrop = 2;
inline constexpr double kTextSize = 48 * 0.9;
}  // namespace prompts

// The box's motion: it flies in from the left under a pull to the right, overshoots,
// swings back and settles after bounces of 8, 6, 4 and 2; once dismissed it leaves to the
// left ever faster and is removed out of view.
class Prompt : public Object {
public:
    std::string str;
    double xstart = 0;  // resting x: the box's middle when it is at rest
    int move = 1;       // 1 entering, 2 bouncing, 0 at rest
    double v = prompts::kFirstBounce;
    double fade = 0;    // 0 while shown; from 1 on, leaving
    double pull = prompts::kEnterGravity;  // the horizontal gravity; negative pulls left

    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
    void dismiss() {
        if (fade < 1) fade = 1;
    }

protected:
    virtual bool done() const = 0;
    // Whether the tutorial's 2048 has come: its coin star, or the clearing that follows.
    bool tutorial_won() const;
};

class FirstPrompt : public Prompt {
public:
    std::string_view kind() const override { return "FirstPrompt"; }
    void on_removed() override;

protected:
    bool done() const override;
};

class SecondPrompt : public Prompt {
public:
    std::string_view kind() const override { return "SecondPrompt"; }
    void on_removed() override;

protected:
    bool done() const override { return tutorial_won(); }
};

// Waits until no chip is left, then whites the screen out in three frames and opens the
// tutorial-done screen.
class WhiteOut : public Object {
public:
    static constexpr double kStep = 0.4;
    std::string_view kind() const override { return "WhiteOut"; }
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
};
