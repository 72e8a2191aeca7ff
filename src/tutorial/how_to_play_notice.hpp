// HowToPlayNotice: the first classic game after a tutorial finished in play offers How
// to play once, as a small button in the band between the score bar and the board. It
// covers nothing and is no board press; a tap opens the page with the game kept, and
// it fades away on its own after a while.
#pragma once

#include "kit/button.hpp"
#include "platform/screen.hpp"

class HowToPlayNotice : public Button {
public:
    static constexpr double kX = 170, kY = 192;
    static constexpr int kShownFrames = 12 * 60;  // about twelve seconds, then it fades
    int shown = 0;  // frames it has been in view

    std::string_view kind() const override { return "HowToPlayNotice"; }
    void on_create() override;
    void on_frame() override;
    void on_click() override;
    void describe(nlohmann::json& out) const override;
};

// Offers How to play on a classic game screen when the offer is due, once: the offer is
// then written as made.
void offer_how_to_play(Screen& game);
