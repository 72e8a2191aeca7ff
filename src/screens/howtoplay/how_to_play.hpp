// How to play: one page of four panels, each a small moving picture made of the game's
// own chips and board beside a few lines: lifting and dropping, merging down with the
// chain bonus, classic's points per move, and the timer with its refills, coin stars
// and power-ups. Reached from the title's options and from the first classic game's offer.
#pragma once

#include "platform/screen.hpp"

namespace how_to_play {
// The pictures move on a loop this long, in frames.
inline constexpr int kLoopFrames = 150;
}  // namespace how_to_play

class HowToPlayPage : public Object {
public:
    int t = 0;  // frames into the pictures' loop

    std::string_view kind() const override { return "HowToPlayPage"; }
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

private:
    void lift_and_drop(Canvas& canvas, double top) const;
    void merge_down(Canvas& canvas, double top) const;
    void classic(Canvas& canvas, double top) const;
    void timer(Canvas& canvas, double top) const;
    void chip(Canvas& canvas, int level, double x, double y, double scale) const;
};

void build_how_to_play_screen(Screen& screen);
