// How a screen's view lies on the output (window or image): scaled uniformly to fit and
// centred, so chips keep their shape at any window size; the output outside the view
// shows the screen's window colour.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/canvas.hpp"
#include "platform/geometry.hpp"

struct PortMap {
    View view;
    double scale = 1;          // output pixels per design unit
    double left = 0, top = 0;  // output pixel of the view's top-left corner
    double width = 0, height = 0;  // the output, in pixels

    static PortMap fit(const View& view, double out_w, double out_h) {
        PortMap p;
        p.view = view;
        p.width = out_w;
        p.height = out_h;
        if (view.w > 0 && view.h > 0 && out_w > 0 && out_h > 0) p.scale = std::min(out_w / view.w, out_h / view.h);
        p.left = (out_w - view.w * p.scale) / 2;
        p.top = (out_h - view.h * p.scale) / 2;
        return p;
    }

    // Whether the view covers the whole output (margins under half a pixel are rounding).
    bool fills_output() const { return std::abs(left) < 0.5 && std::abs(top) < 0.5; }

    Vec2 to_output(Vec2 design) const {
        return {left + (design.x - view.x) * scale, top + (design.y - view.y) * scale};
    }
    // The output's pixels that a design box touches: its corners rounded outward.
    Box to_output_pixels(const Box& design) const {
        const Vec2 a = to_output({design.left, design.top}), b = to_output({design.right, design.bottom});
        return {std::floor(a.x), std::floor(a.y), std::ceil(b.x), std::ceil(b.y)};
    }
    // The view's area on the output in whole pixels (all of it when the view fills it).
    Box view_pixels() const {
        if (fills_output()) return {0, 0, width, height};
        return {std::round(left), std::round(top), std::round(left) + std::round(view.w * scale),
                std::round(top) + std::round(view.h * scale)};
    }
    Vec2 to_design(Vec2 pixel) const {
        return {view.x + (pixel.x - left) / scale, view.y + (pixel.y - top) / scale};
    }
};
