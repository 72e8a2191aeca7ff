#include "platform/changed_region.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

// A few rectangles at most: each costs a pass over the frame's drawings.
constexpr std::size_t kMostBoxes = 6;
// Past this share of the view, one whole redraw is cheaper than the pieces.
constexpr double kWholeShare = 0.6;
// Around every drawing: the rounding of a texture to whole pixels, and filtering.
constexpr double kPad = 2;

double area(const Box& b) { return b.empty() ? 0 : (b.right - b.left) * (b.bottom - b.top); }

Box join(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Box meet(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Box view_box(const View& v) { return {v.x, v.y, v.x + v.w, v.y + v.h}; }

// Joins overlapping boxes until none overlap, then the pairs that cost least until a few are left.
void merge(std::vector<Box>& boxes) {
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].overlaps(boxes[j])) {
                    boxes[i] = join(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    j = i;
                }
    }
    while (boxes.size() > kMostBoxes) {
        std::size_t best_i = 0, best_j = 1;
        double best = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const double growth = area(join(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
                if (best < 0 || growth < best) best = growth, best_i = i, best_j = j;
            }
        boxes[best_i] = join(boxes[best_i], boxes[best_j]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(best_j));
    }
}

}  // namespace

Box reach(const DrawCommand& c, const SpriteCatalogue& sprites) {
    switch (c.type) {
        case DrawCommand::Type::Rect:
        case DrawCommand::Type::Gradient:
            return c.box.empty() ? Box{} : Box{c.box.left - kPad, c.box.top - kPad, c.box.right + kPad, c.box.bottom + kPad};
        case DrawCommand::Type::Text: {
            // No glyph of the face is wider than its size; UTF-8 bytes outnumber letters.
            const double w = c.size * static_cast<double>(c.name.size()) + kPad;
            const double left = c.align == Align::Left ? c.x : c.align == Align::Right ? c.x - w : c.x - w / 2;
            return {left - c.size / 4 - kPad, c.y - c.size - kPad, left + w + c.size / 4 + kPad, c.y + c.size + kPad};
        }
        case DrawCommand::Type::Sprite: break;
    }
    const Sprite* s = sprites.find(c.name);
    if (!s || c.how.alpha <= 0 || c.how.xscale == 0 || c.how.yscale == 0) return {};
    // The frame's corners about its origin, scaled (a negative scale mirrors), then turned.
    const double xs[2] = {-s->ox * c.how.xscale, (s->w - s->ox + kPad) * c.how.xscale};
    const double ys[2] = {-s->oy * c.how.yscale, (s->h - s->oy + kPad) * c.how.yscale};
    const double turn = c.how.angle * std::numbers::pi / 180;
    const double cs = std::cos(turn), sn = std::sin(turn);
    Box b{c.x, c.y, c.x, c.y};
    bool first = true;
    for (double px : xs)
        for (double py : ys) {
            // Counter-clockwise as the player sees it, with y pointing down.
            const double x = c.x + px * cs + py * sn, y = c.y - px * sn + py * cs;
            if (first) b = {x, y, x, y};
            b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
            first = false;
        }
    return {b.left - kPad, b.top - kPad, b.right + kPad, b.bottom + kPad};
}

ChangedRegion changed_region(const DisplayList& before, const DisplayList& after, const SpriteCatalogue& sprites) {
    ChangedRegion region;
    if (before.view != after.view || before.background != after.background || before.window != after.window)
        return region;
    region.whole = false;
    const auto a = before.commands(), b = after.commands();
    // The drawings kept: a common start, a common end, and between them those equal at
    // the same place when as many were drawn. The rest changed.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    const std::size_t a_end = a.size() - tail, b_end = b.size() - tail;
    const Box view = view_box(after.view);
    auto add = [&](const DrawCommand& c) {
        const Box r = meet(reach(c, sprites), view);
        if (!r.empty()) region.boxes.push_back(r);
    };
    if (a_end - head == b_end - head) {
        for (std::size_t i = head; i < a_end; ++i)
            if (!(a[i] == b[i])) add(a[i]), add(b[i]);
    } else {
        for (std::size_t i = head; i < a_end; ++i) add(a[i]);
        for (std::size_t i = head; i < b_end; ++i) add(b[i]);
    }
    merge(region.boxes);
    double changed = 0;
    for (const Box& r : region.boxes) changed += area(r);
    if (changed > kWholeShare * area(view)) {
        region.whole = true;
        region.boxes.clear();
    }
    return region;
}

ChangedRegion changed_region(const PresentedFrames& frames, const SpriteCatalogue& sprites) {
    if (frames.lost()) return {};
    return changed_region(frames.replaced(), frames.presented(), sprites);
}

void replay(const DisplayList& list, const ChangedRegion& region, const SpriteCatalogue& sprites, Canvas& canvas) {
    if (region.whole) {
        replay(list, canvas);
        return;
    }
    if (region.boxes.empty()) return;
    const auto commands = list.commands();
    std::vector<Box> reaches;
    reaches.reserve(commands.size());
    for (const DrawCommand& c : commands) reaches.push_back(reach(c, sprites));
    for (const Box& box : region.boxes) {
        canvas.begin_within(list.view, list.background, list.window, box);
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (reaches[i].overlaps(box)) replay(commands[i], canvas);
        canvas.end();
    }
}
