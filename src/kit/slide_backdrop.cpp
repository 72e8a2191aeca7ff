/*
 * Draws one repeated sprite over the part of the band that lies inside the view, so a tall band
 * costs no more tiles than the view needs.
 */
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
    const double from = std::max(top_, v.y), to = std::min(top_ + height_, v.y + v.h);
    if (from >= to) return;  // the band is out of sight
    // Rows count from the band's top: with top_ 0 and from 1500, floor(1500 / 1136) * 1136 starts
    // at 1136.
    const double first_row = top_ + std::floor((from - top_) / kTileH) * kTileH;
    const double first_column = std::floor(v.x / kTileW) * kTileW;
    for (double ty = first_row; ty < to; ty += kTileH)
        for (double tx = first_column; tx < v.x + v.w; tx += kTileW)
            canvas.sprite("spr_slide_backdrop", 0, tx, ty, {.alpha = alpha});
}
