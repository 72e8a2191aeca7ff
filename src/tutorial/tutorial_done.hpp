// The tutorial-done screen: the message that the tutorial is over, the coin it earned
// growing in with its turning label, and the one button on to the shop. Leaving the shop
// then starts the first ordinary game.
#pragma once

#include "kit/button.hpp"
#include "platform/object.hpp"
#include "platform/screen.hpp"

namespace tutorial_done {
inline constexpr double kFadeStep = 0.04;  // the text and the button fade in over 25 frames
inline constexpr double kGrowStep = 0.04;
inline constexpr double kTurnStep = 0.5;   // degrees a frame, clockwise
inline constexpr double kTextY = 330, kCoinY = 620, kButtonY = 900;
}  // namespace tutorial_done

// The message. It marks the tutorial finished (in memory only) as it appears, so every
// board from now on is an ordinary one.
class TutorialDoneText : public Object {
public:
    std::string_view kind() const override { return "TutorialDoneText"; }
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
};

class CoinNotice : public Object {
public:
    int done = 0;    // 1 once full size
    double rot = 0;  // the label's angle in degrees
    std::string_view kind() const override { return "CoinNotice"; }
    void on_create() override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
};

// Saves the tutorial's best, the coins and the tutorial's end, and opens the shop. It
// takes presses only once it has faded in.
class TutorialShopButton : public Button {
public:
    std::string_view kind() const override { return "TutorialShopButton"; }
    void on_create() override;
    void on_frame() override;

protected:
    bool accepts_press() const override { return alpha > 0.99; }
    void on_click() override;
};

void build_tutorial_done_screen(Screen& screen);
