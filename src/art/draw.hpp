// The drawing kit shared by every painter: colour arithmetic, an SVG document under
// construction (body plus definitions with fresh ids), and the shapes, gradients,
// filters and text that all the pictures are made of.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "art/catalogue.hpp"

namespace art::draw {

constexpr Rgb rgb(std::uint32_t hex) {
    return Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
               static_cast<std::uint8_t>(hex)};
}
constexpr Rgb kWhite = rgb(0xffffff);
constexpr Rgb kBlack = rgb(0x000000);

// The colour t of the way from a to b (t = 0 is a, t = 1 is b).
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) { return mix(c, kWhite, t); }
inline Rgb darken(Rgb c, double t) { return mix(c, kBlack, t); }
// Perceived lightness, 0 for black to 1 for white.
double luminance(Rgb c);
// Relative luminance of sRGB (linear light, 0 black .. 1 white), the base of contrast.
double relative_luminance(Rgb c);
// Contrast ratio of two colours, 1 (equal) to 21 (black on white). Bold numbers of the
// size the chips carry read at a glance from 3, comfortably from 4.5.
double contrast(Rgb a, Rgb b);
// CIEDE2000 colour difference: about 2 is just noticeable, 12 and more reads at a
// glance as another colour.
double delta_e(Rgb a, Rgb b);
// "#rrggbb".
std::string css(Rgb c);
// A number as SVG wants it: at most two decimals, no trailing zeros.
std::string num(double v);

// Appends numbers (formatted by num) and text to one string.
inline void append(std::string& out, std::string_view s) { out += s; }
inline void append(std::string& out, const char* s) { out += s; }
inline void append(std::string& out, const std::string& s) { out += s; }
inline void append(std::string& out, double v) { out += num(v); }
inline void append(std::string& out, int v) { out += std::to_string(v); }
inline void append(std::string& out, Rgb c) { out += css(c); }
template <class... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    (append(out, parts), ...);
    return out;
}

// A gradient stop: position 0..1, colour, opacity.
struct Stop {
    double at;
    Rgb colour;
    double opacity = 1.0;
};

// An SVG document of a fixed size being painted. Shapes go into the body in the order
// they are added (later ones on top); gradients, filters and clips go into the
// definitions and are referred to by the "url(#id)" their makers return.
class Doc {
public:
    Doc(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }

    template <class... Parts>
    Doc& put(const Parts&... parts) {
        (append(body_, parts), ...);
        return *this;
    }

    // A vertical or slanted gradient between two points in the shape's bounding box
    // (0..1 units), or in document units when user_space is true.
    std::string linear(std::span<const Stop> stops, double x1 = 0, double y1 = 0, double x2 = 0,
                       double y2 = 1, bool user_space = false);
    std::string linear(std::initializer_list<Stop> stops, double x1 = 0, double y1 = 0,
                       double x2 = 0, double y2 = 1, bool user_space = false) {
        return linear(std::span(stops.begin(), stops.size()), x1, y1, x2, y2, user_space);
    }
    // A radial gradient centred at (cx, cy) of radius r in the shape's bounding box,
    // or in document units when user_space is true.
    std::string radial(std::span<const Stop> stops, double cx = 0.5, double cy = 0.5, double r = 0.5,
                       bool user_space = false);
    std::string radial(std::initializer_list<Stop> stops, double cx = 0.5, double cy = 0.5,
                       double r = 0.5, bool user_space = false) {
        return radial(std::span(stops.begin(), stops.size()), cx, cy, r, user_space);
    }
    // A soft shadow under the shape, offset by (dx, dy).
    std::string shadow(double dx, double dy, double blur, Rgb colour, double opacity);
    // A blur of the shape itself (for glows painted as separate shapes).
    std::string blur(double radius);
    // A clip path of the given shapes' markup.
    std::string clip(std::string_view shapes);
    // Any other definition: `markup` holds "{id}" where the new id goes; returns the id.
    std::string define(std::string_view markup);

    // The finished document.
    std::string finish() const;

private:
    std::string fresh_id();

    int w_, h_;
    int next_id_ = 0;
    std::string defs_;
    std::string body_;
};

// Shapes as markup; `extra` carries further attributes (stroke, opacity, filter...).
std::string rect(double x, double y, double w, double h, double r, std::string_view fill,
                 std::string_view extra = "");
std::string circle(double cx, double cy, double r, std::string_view fill,
                   std::string_view extra = "");
std::string ellipse(double cx, double cy, double rx, double ry, std::string_view fill,
                    std::string_view extra = "");
std::string path(std::string_view d, std::string_view fill, std::string_view extra = "");

// Path data of a star with `points` tips between radii r_in and r_out, the first tip
// pointing up and turned by rotation degrees clockwise.
std::string star_d(double cx, double cy, double r_out, double r_in, int points,
                   double rotation = 0);
// Path data of a rounded rectangle (for clips and strokes that must follow a path).
std::string rounded_d(double x, double y, double w, double h, double r);

// A gold coin with an embossed star, centred at (cx, cy): the game's mark for coins.
void coin(Doc& d, double cx, double cy, double r);

// Text in the game's face (Roboto Black) centred on x, with the middle of its capitals
// and digits at mid_y. `extra` may add stroke, letter-spacing, opacity...
std::string text(double x, double mid_y, double size, std::string_view fill,
                 std::string_view content, std::string_view extra = "");

// Another painter's finished document drawn inside this one: its top-left corner at
// (x, y), scaled by `scale`. Its definitions are renamed with `prefix` (unique within the
// document being painted), so several pictures can share one document.
std::string embed(std::string_view document, double x, double y, double scale, std::string_view prefix);

// A repeatable pseudo-random sequence, so every scattered star, vein and grain lands
// in the same place on every start.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_((seed * 2654435761u) | 1u) {}
    // The next value in 0..1.
    double next();
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

}  // namespace art::draw
