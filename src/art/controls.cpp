/*
 * Builds each control from layers given to the Doc back to front: shadow, darker base, lit face,
 * then highlight or rim, because later SVG shapes cover earlier ones.
 */
#include "art/controls.hpp"

namespace art::draw {

// The shadow reaches down to y + 1.1 h, so a tile with h = 100 needs 110 units below y.
void tile(Doc& d, double x, double y, double w, double h, Rgb face, std::string_view label, double size, Rgb ink) {
    const double r = w * 0.2;
    d.put(rect(x, y + h * 0.1, w, h, r, "#000000", "opacity='0.16'"));
    d.put(rect(x, y + h * 0.06, w, h, r, css(darken(face, 0.22))));
    d.put(rect(x, y, w, h, r, d.linear({{0, lighten(face, 0.18)}, {1, face}})));
    d.put(rect(x + w * 0.12, y + h * 0.07, w * 0.76, h * 0.22, h * 0.11, "#ffffff", "opacity='0.28'"));
    if (!label.empty()) d.put(text(x + w / 2, y + h * 0.5, size, css(ink), label));
}

void disc(Doc& d, double cx, double cy, double r, Rgb colour) {
    d.put(circle(cx, cy + r * 0.1, r, "#000000", "opacity='0.18'"));
    d.put(circle(cx, cy + r * 0.05, r, css(darken(colour, 0.25))));
    d.put(circle(cx, cy, r, d.linear({{0, lighten(colour, 0.15)}, {1, colour}})));
    // Centred on r - 1 with a width of 2, the rim spans r - 2 to r and stays inside the disc.
    d.put(circle(cx, cy, r - 1, "none", "stroke='#ffffff' stroke-opacity='0.22' stroke-width='2'"));
}

// h must exceed 14, or the layers have no height.
void pill(Doc& d, double w, double h, Rgb colour) {
    const double r = h * 0.42;
    d.put(rect(4, 10, w - 8, h - 14, r, "#000000", "opacity='0.16'"));
    d.put(rect(4, 8, w - 8, h - 14, r, css(darken(colour, 0.25))));
    d.put(rect(4, 2, w - 8, h - 14, r, d.linear({{0, lighten(colour, 0.14)}, {1, colour}})));
    d.put(rect(4 + r * 0.6, 8, w - 8 - r * 1.2, (h - 14) * 0.28, (h - 14) * 0.14, "#ffffff", "opacity='0.16'"));
}

}  // namespace art::draw
