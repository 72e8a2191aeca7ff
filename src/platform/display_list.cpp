/*
 * Records a frame's drawing calls as commands, compares recorded frames and plays them back on
 * another canvas. begin() starts a frame, each drawing call fills the entry that next() hands out,
 * and commands() shows only the entries in use. PresentedFrames holds two such lists and swaps
 * them when the picture has to be drawn.
 */
#include "platform/display_list.hpp"

#include <algorithm>
#include <utility>

void DisplayList::begin(const View& v, Rgb bg, Rgb win) {
    view = v;
    background = bg;
    window = win;
    // Only the count is reset: entries beyond used_ still hold older drawings, so readers must go
    // through commands() and not store_.
    used_ = 0;
}

// The reference holds only until the following call, because growing store_ can move its entries.
DrawCommand& DisplayList::next(DrawCommand::Type type) {
    if (used_ == store_.size()) store_.emplace_back();
    DrawCommand& c = store_[used_++];
    // Every field afresh, the name's storage kept: a drawing must not keep what an
    // earlier one left in its entry, or two equal frames would compare unequal.
    c.type = type;
    c.name.clear();
    c.frame = 0;
    c.x = c.y = 0;
    c.how = {};
    c.box = {};
    c.colour = c.colour2 = {};
    c.alpha = 1;
    c.size = 0;
    c.align = Align::Centre;
    return c;
}

void DisplayList::sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how) {
    DrawCommand& c = next(DrawCommand::Type::Sprite);
    c.name.assign(name);
    c.frame = frame;
    c.x = x;
    c.y = y;
    c.how = how;
}

void DisplayList::rect(const Box& box, Rgb colour, double alpha) {
    DrawCommand& c = next(DrawCommand::Type::Rect);
    c.box = box;
    c.colour = colour;
    c.alpha = alpha;
}

void DisplayList::gradient(const Box& box, Rgb top, Rgb bottom, double alpha) {
    DrawCommand& c = next(DrawCommand::Type::Gradient);
    c.box = box;
    c.colour = top;
    c.colour2 = bottom;
    c.alpha = alpha;
}

void DisplayList::text(std::string_view text, double x, double y, double size, Rgb colour, double alpha,
                       Align align) {
    DrawCommand& c = next(DrawCommand::Type::Text);
    c.name.assign(text);
    c.x = x;
    c.y = y;
    c.size = size;
    c.colour = colour;
    c.alpha = alpha;
    c.align = align;
}

// The four-iterator std::equal compares lengths too, so a frame of three commands differs from one
// that has the same three and a fourth.
bool operator==(const DisplayList& a, const DisplayList& b) {
    const auto x = a.commands(), y = b.commands();
    return a.view == b.view && a.background == b.background && a.window == b.window &&
           std::equal(x.begin(), x.end(), y.begin(), y.end());
}

// Call this once per recorded frame: after a true result the lists have traded places, and a
// second call would compare them again and swap them back. On false, next_ is simply recorded
// over.
bool PresentedFrames::changed() {
    if (!stale_ && next_ == shown_) return false;
    // The mark moves into lost_ and is cleared, so one invalidate() forces one draw. It starts out
    // true, which makes the first frame draw.
    lost_ = std::exchange(stale_, false);
    std::swap(next_, shown_);  // the lists trade their stores: nothing is allocated
    return true;
}

void replay(const DrawCommand& c, Canvas& canvas) {
    switch (c.type) {
        case DrawCommand::Type::Sprite: canvas.sprite(c.name, c.frame, c.x, c.y, c.how); break;
        case DrawCommand::Type::Rect: canvas.rect(c.box, c.colour, c.alpha); break;
        case DrawCommand::Type::Gradient: canvas.gradient(c.box, c.colour, c.colour2, c.alpha); break;
        case DrawCommand::Type::Text: canvas.text(c.name, c.x, c.y, c.size, c.colour, c.alpha, c.align); break;
    }
}

void replay(const DisplayList& list, Canvas& canvas) {
    canvas.begin(list.view, list.background, list.window);
    for (const auto& c : list.commands()) replay(c, canvas);
    canvas.end();
}
