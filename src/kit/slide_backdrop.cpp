#include "kit/slide_backdrop.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime.hpp"

namespace {
constexpr int kBehindEverything = 1'000'000;
}  // namespace

void SlideBackdrop::on_create() { depth = kBehindEverything; }

void SlideBackdrop::on_draw(Canvas& canvas) {
    const View& v = screen().view;
    // A tall phone's resting view reaches past the screen's height: a band below the screen
    // starts under the resting view's bottom edge, so it shows only while the view slides.
    const double rest_bottom = screen().rest_y + v.h;
    const double top = top_ >= screen().height ? std::max(top_, rest_bottom) : top_;
    const double from = std::max(top, v.y), to = std::min(top_ + height_, v.y + v.h);
    if (from >= to) return;  // the band is out of sight
    const double first_row = top + std::floor((from - top) / kTileH) * kTileH;
    const double first_column = std::floor(v.x / kTileW) * kTileW;
    for (double ty = first_row; ty < to; ty += kTileH)
        for (double tx = first_column; tx < v.x + v.w; tx += kTileW)
            canvas.sprite("spr_slide_backdrop", 0, tx, ty, {.alpha = alpha});
}
