// Points and boxes in the game's design space (kDesignW units wide, y down).
#pragma once

// The design size: every screen is laid out in a view this size (a taller phone shows a
// taller view), and the full-screen pictures are painted at it. 1 unit is 1 pixel of a
// picture at this width.
inline constexpr int kDesignW = 640, kDesignH = 1136;
// The middle of the design width, where centred things stand.
inline constexpr double kCentreX = kDesignW / 2.0;

struct Vec2 {
    double x = 0, y = 0;
};

// A half-open box [left, right) x [top, bottom): two boxes that share an edge touch
// but do not overlap, so chips stacked exactly 96 apart never collide.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    bool contains(Vec2 p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool overlaps(const Box& o) const {
        return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    Box moved(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Box&, const Box&) = default;
};

struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};
