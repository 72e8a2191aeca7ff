// SlideBackdrop: what the player sees slide past between the title and a game, where
// neither screen has content (below the title, above the board). Faint tumbling chips
// over the screen's own background, tiled over a band of the screen, so that the slide
// is one continuous fall instead of a blank screen.
#pragma once

#include "platform/object.hpp"

class SlideBackdrop : public Object {
public:
    static constexpr double kTileW = kDesignW, kTileH = kDesignH;
    // The band of the screen it covers, from y = `top` for `height` units.
    explicit SlideBackdrop(double top = 0, double height = kTileH) : top_(top), height_(height) {}
    std::string_view kind() const override { return "SlideBackdrop"; }
    void on_create() override;
    void on_draw(Canvas& canvas) override;

private:
    double top_, height_;
};
