// Badges, banners and effects that pop over the board: the new-best badge, the
// multiplier badges, bursts, the coin star's animation, the refusal banners, the
// booster's "+5" and the hint sparkle.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"

namespace art {
namespace paint {
namespace {

using namespace draw;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

std::string new_best() {
    Doc d(110, 44);
    d.put(rect(3, 5, 104, 37, 18.5, css(kGoldDark)));
    d.put(rect(3, 2, 104, 37, 18.5, d.linear({{0, kGoldLight}, {0.5, kGold}, {1, kGoldDeep}})));
    d.put(rect(8, 4, 94, 14, 7, d.linear({{0, kWhite, 0.55}, {1, kWhite, 0}})));
    d.put(rect(3.75, 2.75, 102.5, 35.5, 17.75, "none", "stroke='#fff8d6' stroke-width='1.5'"));
    d.put(text(55, 20.5, 17, "#ffffff", "NEW BEST!",
               "letter-spacing='0.3' stroke='#c25a00' stroke-width='3.5' stroke-linejoin='round' paint-order='stroke'"));
    d.put(path(star_d(8, 7, 5, 1.4, 4), "#ffffff"), path(star_d(104, 37, 4, 1.1, 4), "#ffffff"));
    return d.finish();
}

}  // namespace paint

// Heat grows with the multiplier: green, lime, yellow, amber, orange, red, crimson,
// then magenta and violet into the blue and white of the hottest flame. Each step is a
// colour of its own, so a chain reads as climbing.
Rgb multiplier_colour(int frame) {
    static constexpr std::array<std::uint32_t, paint::kMultiplierFrames> kHeat{
        0x3ccf6e, 0xa8d820, 0xffd21f, 0xffa01a, 0xff6a1a, 0xf03228, 0xc81040, 0xe0209a,
        0xb030e0, 0x5a3cf0, 0x2f8cff, 0x20c8f0, 0x80f4ff, 0xd8fff0, 0xfff0a0, 0xffffff};
    return draw::rgb(kHeat[std::clamp(frame, 0, paint::kMultiplierFrames - 1)]);
}

namespace paint {

std::string multiplier(int frame) {
    Rgb c = multiplier_colour(frame);
    Doc d(84, 52);
    d.put(rect(4, 6, 76, 44, 22, css(darken(c, 0.35))));
    d.put(rect(4, 3, 76, 44, 22, d.linear({{0, lighten(c, 0.3)}, {1, c}})));
    d.put(rect(10, 5, 64, 16, 8, d.linear({{0, kWhite, 0.5}, {1, kWhite, 0}})));
    d.put(rect(4.75, 3.75, 74.5, 42.5, 21.25, "none", "stroke='#ffffff' stroke-width='2.5'"));
    std::string digits = std::to_string(frame + 1);
    double size = digits.size() == 1 ? 32 : 29;
    // The hottest badges are pale, so their digits take a deep outline.
    Rgb edge_ink = relative_luminance(c) > 0.5 ? rgb(0x8a3a00) : darken(c, 0.45);
    std::string outline = cat("stroke='", edge_ink, "' stroke-width='4' stroke-linejoin='round' paint-order='stroke'");
    // The small x sits left of the digits; together they are centred on the badge.
    double digits_w = digits.size() * 0.58 * size, x_w = 0.5 * 22 + 3;
    double left = 42 - (digits_w + x_w) / 2;
    d.put(text(left + x_w / 2, 27, 22, "#ffffff", "x", outline));
    d.put(text(left + x_w + digits_w / 2, 25, size, "#ffffff", digits, outline));
    std::string edge = cat("stroke='", darken(c, 0.3), "' stroke-width='1.2' paint-order='stroke'");
    if (frame >= 7) d.put(path(star_d(75, 8, 7, 2, 4), "#ffffff", edge));
    if (frame >= 11) d.put(path(star_d(9, 44, 6, 1.7, 4), "#ffffff", edge));
    return d.finish();
}

std::string burst(int colour) {
    // Small and cool to big and hot.
    constexpr std::array kHues{rgb(0x3fd4ff), rgb(0x5fe36b), rgb(0xffd93d), rgb(0xff8a2a), rgb(0xff3d5e)};
    Rgb c = kHues[colour];
    double r = 34 + colour * 6.5;
    int rays = 8 + colour;
    Doc d(128, 128);
    d.put(circle(64, 64, r * 0.9, d.radial({{0, lighten(c, 0.6), 0.9}, {0.5, c, 0.45}, {1, c, 0}})));
    std::string ray_d;
    for (int i = 0; i < rays; ++i) {
        double a = radians(i * 360.0 / rays + 8), w = radians(7);
        double r0 = r * 0.35;
        ray_d += cat("M", 64 + r0 * std::sin(a - w), " ", 64 - r0 * std::cos(a - w), "L", 64 + r * std::sin(a),
                     " ", 64 - r * std::cos(a), "L", 64 + r0 * std::sin(a + w), " ", 64 - r0 * std::cos(a + w), "Z");
    }
    d.put(path(ray_d, css(c), "opacity='0.9'"));
    d.put(circle(64, 64, r * 0.62, "none", cat("stroke='", lighten(c, 0.4), "' stroke-width='4' opacity='0.85'")));
    d.put(path(star_d(64, 64, r * 0.42, r * 0.14, 4, 45), "#ffffff"));
    Scatter s(static_cast<std::uint32_t>(colour + 3));
    for (int i = 0; i < 6 + colour * 2; ++i) {
        double a = s.range(0, 2 * std::numbers::pi), rr = s.range(r * 0.7, r * 1.05);
        d.put(circle(64 + rr * std::sin(a), 64 - rr * std::cos(a), s.range(2, 3.5 + colour * 0.5),
                     i % 3 == 0 ? "#ffffff" : css(lighten(c, 0.3))));
    }
    return d.finish();
}

namespace {

// The coin star at full size, centred at (36, 36); `back` shows its darker reverse.
std::string star_body(Doc& d, bool back) {
    std::string outer = star_d(36, 37, 31, 15.5, 5);
    std::string inner = star_d(36, 37.5, 21, 10.5, 5);
    std::string out;
    out += path(star_d(36, 39.5, 31, 15.5, 5), css(kGoldDark), cat("stroke='", kGoldDark, "' stroke-width='5' stroke-linejoin='round'"));
    out += path(outer, back ? css(kGoldDeep) : d.linear({{0, kGoldLight}, {0.5, kGold}, {1, kGoldDeep}}),
                "stroke='#fff3b8' stroke-width='4' stroke-linejoin='round'");
    if (!back) {
        out += path(inner, d.linear({{0, rgb(0xffe066)}, {1, rgb(0xffb81f)}}, 0, 0, 0.3, 1));
        out += ellipse(28, 24, 5, 2.6, "#ffffff", "opacity='0.8' transform='rotate(-35 28 24)'");
    }
    return out;
}

}  // namespace

std::string star(int frame) {
    Doc d(72, 72);
    constexpr int kSpinFrames = 6;
    if (frame < kSpinFrames) {
        // Spins in about its upright axis while it grows to full size.
        double t = frame / double(kSpinFrames);
        double scale = 0.4 + 0.6 * t;
        double turn = std::cos((1 - t) * 2.5 * std::numbers::pi);
        double sx = scale * std::max(0.12, std::abs(turn));
        d.put("<g transform='translate(36 36) scale(", sx, " ", scale, ") translate(-36 -36)'>",
              star_body(d, turn < 0), "</g>");
        return d.finish();
    }
    d.put(star_body(d, false));
    if (frame < kStarFrames - 1) {
        // A gleam sweeps across the face, then a twinkle at the tip.
        double x = 8 + (frame - kSpinFrames) * 22;
        std::string clip = d.clip(path(star_d(36, 37, 31, 15.5, 5), "#000"));
        d.put("<g clip-path='", clip, "'>",
              path(cat("M", x, " 0L", x + 12, " 0L", x - 16, " 72L", x - 28, " 72Z"), "#ffffff", "opacity='0.75'"),
              "</g>");
        double sparkle_r = 5 + (frame - kSpinFrames) * 2.5;
        d.put(path(star_d(56, 14, sparkle_r, sparkle_r * 0.25, 4), "#ffffff"));
    } else {
        d.put(path(star_d(57, 13, 5, 1.4, 4), "#ffffff", "opacity='0.9'"));
    }
    return d.finish();
}

std::string refusal(Refusal kind) {
    Doc d(520, 170);
    constexpr Rgb kRed = rgb(0xff5a5f);
    d.put(rect(12, 16, 496, 138, 40, "#ffffff", cat("filter='", d.shadow(0, 8, 8, rgb(0x2a1f5c), 0.35), "'")));
    d.put(rect(12, 16, 496, 138, 40, "none", cat("stroke='", lighten(kRed, 0.55), "' stroke-width='4'")));
    // The badge on the left: a red disc with a cross or an exclamation mark.
    d.put(circle(92, 88, 48, css(darken(kRed, 0.25))));
    d.put(circle(92, 85, 48, d.linear({{0, lighten(kRed, 0.25)}, {1, kRed}})));
    d.put(ellipse(80, 60, 22, 10, "#ffffff", "opacity='0.35' transform='rotate(-20 80 60)'"));
    if (kind == Refusal::smaller) {
        // A big chip over a small one, crossed out.
        d.put(rect(74, 93, 36, 20, 5, "#ffffff", "opacity='0.7'"));
        d.put(rect(67, 59, 50, 30, 7, "#ffffff"));
        d.put(path("M64 56L120 116", "none", "stroke='#b3262f' stroke-width='7' stroke-linecap='round'"));
        d.put(path("M64 56L120 116", "none", "stroke='#ffffff' stroke-width='2.5' stroke-linecap='round' opacity='0.6'"));
    } else {
        d.put(rect(86, 54, 12, 40, 6, "#ffffff"), circle(92, 110, 7, "#ffffff"));
    }
    const char* line1 = kind == Refusal::smaller ? "Can\u2019t drop on" : "That column";
    const char* line2 = kind == Refusal::smaller ? "a smaller chip!" : "is full!";
    d.put(text(318, 64, 38, css(kInk), line1), text(318, 110, 38, css(kRed), line2));
    return d.finish();
}

std::string booster_burst() {
    Doc d(96, 96);
    d.put(circle(48, 48, 44, d.radial({{0, rgb(0xbfe3ff), 0.9}, {0.6, kBlue, 0.35}, {1, kBlue, 0}})));
    d.put(path(star_d(48, 48, 44, 30, 12), css(lighten(kBlue, 0.2)), "opacity='0.85'"));
    d.put(path(star_d(48, 48, 36, 26, 12, 15), css(kBlue)));
    d.put(text(48, 48, 40, "#ffffff", "+5", "stroke='#1d3fa8' stroke-width='5' stroke-linejoin='round' paint-order='stroke'"));
    d.put(path(star_d(80, 18, 7, 2, 4), "#ffffff"), path(star_d(16, 78, 5, 1.4, 4), "#ffffff"));
    return d.finish();
}

std::string sparkle() {
    Doc d(96, 96);
    // A ring of twinkles, big on the axes and small between, so its turn shows.
    d.put(circle(48, 48, 30, "none", "stroke='#ffffff' stroke-width='3' stroke-dasharray='3 7' stroke-linecap='round' opacity='0.9'"));
    std::string glow = d.blur(2.5);
    for (int i = 0; i < 8; ++i) {
        double a = radians(i * 45.0);
        double x = 48 + 30 * std::sin(a), y = 48 - 30 * std::cos(a);
        double r = i % 2 == 0 ? 13 : 7;
        if (i == 0) r = 16;
        d.put(path(star_d(x, y, r + 2, (r + 2) * 0.32, 4), "#ffd23a", cat("filter='", glow, "'")));
        d.put(path(star_d(x, y, r, r * 0.26, 4), "#ffffff", "stroke='#ffb000' stroke-width='1.2' stroke-linejoin='round'"));
    }
    return d.finish();
}

// A warm glow of soft rays that pulses behind a chip just made into a 2048.
std::string gold_glow() {
    Doc d(220, 220);
    d.put(circle(110, 110, 108, d.radial({{0, rgb(0xfff3b0), 0.95}, {0.45, kGold, 0.55}, {1, kGold, 0}})));
    std::string rays;
    for (int i = 0; i < 12; ++i) {
        double a = radians(i * 30.0), w = radians(6);
        rays += cat("M", 110 + 30 * std::sin(a - w), " ", 110 - 30 * std::cos(a - w), "L", 110 + 106 * std::sin(a), " ",
                    110 - 106 * std::cos(a), "L", 110 + 30 * std::sin(a + w), " ", 110 - 30 * std::cos(a + w), "Z");
    }
    d.put(path(rays, css(kGoldLight), "opacity='0.7'"));
    d.put(path(star_d(30, 36, 9, 2.4, 4), "#ffffff"), path(star_d(188, 178, 7, 1.9, 4), "#ffffff"),
          path(star_d(190, 40, 5, 1.4, 4), "#ffffff"));
    return d.finish();
}

// The hint's two marks beside its sparkles: frame 0 an arrow rising from the chip to
// lift, in gold; frame 1 an arrow pointing down into the place to drop on, in mint, over
// a landing ring. Unlike each other in colour, direction and shape.
std::string hint_arrow(int frame) {
    Doc d(64, 64);
    const bool drop = frame == 1;
    const Rgb fill = drop ? rgb(0x2ee6a8) : kGold, edge = drop ? rgb(0x0b6b4f) : rgb(0x9a5a00);
    if (drop) d.put(ellipse(32, 56, 20, 6, "none", cat("stroke='", fill, "' stroke-width='4' opacity='0.9'")));
    std::string arrow = drop ? "M22 6H42V26H54L32 50L10 26H22Z" : "M32 6L54 30H42V54H22V30H10Z";
    d.put(path(arrow, css(fill), cat("stroke='", edge, "' stroke-width='3' stroke-linejoin='round' paint-order='stroke'")));
    d.put(path(arrow, "none", "stroke='#ffffff' stroke-width='1.5' stroke-linejoin='round' opacity='0.7'"));
    return d.finish();
}

}  // namespace paint
}  // namespace art

