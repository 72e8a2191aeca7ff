// The three full-screen background pictures and the app icon. The pictures sit behind
// the whole game screen, so they stay calm: soft shapes, a night sky, warm hills.
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"
#include "platform/geometry.hpp"

namespace art::paint {
namespace {

using namespace draw;

constexpr int kW = kDesignW, kH = kDesignH;

// Light: a pale sky of floating rounded shapes in pastel.
std::string soft_shapes() {
    Doc d(kW, kH);
    d.put(rect(0, 0, kW, kH, 0, d.linear({{0, rgb(0xf1efff)}, {0.5, rgb(0xeaf4ff)}, {1, rgb(0xfdf0f6)}})));
    constexpr std::array kTints{rgb(0xb9b0ff), rgb(0x9fd8ff), rgb(0xffb8d6), rgb(0xffe08a), rgb(0xa8ecc8)};
    Scatter s(41);
    for (int i = 0; i < 34; ++i) {
        double x = s.range(-30, kW + 30), y = s.range(-30, kH + 30), size = s.range(26, 90);
        double turn = s.range(0, 90), opacity = s.range(0.24, 0.48);
        std::string fill = css(kTints[i % kTints.size()]);
        std::string extra = cat("fill-opacity='", opacity, "' transform='rotate(", turn, " ", x, " ", y, ")'");
        switch (i % 3) {
            case 0: d.put(circle(x, y, size / 2, fill, extra)); break;
            case 1: d.put(rect(x - size / 2, y - size / 2, size, size, size * 0.28, fill, extra)); break;
            default:
                d.put(path(cat("M", x, " ", y - size * 0.55, "L", x + size * 0.5, " ", y + size * 0.35, "L",
                               x - size * 0.5, " ", y + size * 0.35, "Z"),
                           fill, cat(extra, " stroke='", fill, "' stroke-width='", size * 0.2,
                                     "' stroke-linejoin='round'")));
        }
    }
    // Rings, outlined only, for a lighter second layer.
    for (int i = 0; i < 10; ++i)
        d.put(circle(s.range(0, kW), s.range(0, kH), s.range(12, 30), "none",
                     cat("stroke='", kTints[i % kTints.size()], "' stroke-width='6' opacity='0.35'")));
    return d.finish();
}

// Dark: a deep night sky, a crescent moon, stars and a far range of hills.
std::string night_sky() {
    Doc d(kW, kH);
    d.put(rect(0, 0, kW, kH, 0,
               d.linear({{0, rgb(0x070b2a)}, {0.45, rgb(0x16164a)}, {0.8, rgb(0x3a1f66)}, {1, rgb(0x5b2a78)}})));
    d.put(circle(520, 1136, 520, d.radial({{0, rgb(0xff6fb5), 0.25}, {1, rgb(0xff6fb5), 0}})));
    d.put(circle(90, 300, 360, d.radial({{0, rgb(0x3d7bff), 0.18}, {1, rgb(0x3d7bff), 0}})));
    Scatter s(77);
    std::string stars;
    for (int i = 0; i < 220; ++i) {
        double y = s.range(0, kH * 0.92);
        // fill-opacity, not opacity: a group opacity costs a whole offscreen layer per star.
        stars += circle(s.range(0, kW), y, s.range(0.5, 1.9), "#ffffff",
                        cat("fill-opacity='", s.range(0.3, 1.0) * (1.1 - y / kH), "'"));
    }
    d.put(stars);
    for (int i = 0; i < 14; ++i) {
        double x = s.range(20, kW - 20), y = s.range(20, kH * 0.8), r = s.range(4, 9);
        d.put(path(star_d(x, y, r, r * 0.22, 4), "#ffffff", cat("fill-opacity='", s.range(0.6, 1.0), "'")));
        d.put(circle(x, y, r * 0.9, d.radial({{0, kWhite, 0.35}, {1, kWhite, 0}})));
    }
    // The crescent: a disc with a darker disc bitten out of it.
    std::string moon = d.define(
        "<mask id='{id}' maskUnits='userSpaceOnUse' x='330' y='150' width='90' height='80'>"
        "<rect x='330' y='150' width='90' height='80' fill='#fff'/><circle cx='388' cy='180' r='28' fill='#000'/></mask>");
    // Low in the band between the HUD and the board, clear of the clock's digits.
    d.put(circle(372, 190, 60, d.radial({{0, rgb(0xfff2c4), 0.35}, {1, rgb(0xfff2c4), 0}})));
    d.put(circle(372, 190, 30, d.linear({{0, rgb(0xfff7d6)}, {1, rgb(0xffdf8a)}}, 0, 0, 1, 1),
                 cat("mask='url(#", moon, ")'")));
    d.put(path("M0 1000C120 950 220 990 320 960S520 930 640 980V1136H0Z", "#241447", "opacity='0.9'"));
    d.put(path("M0 1060C140 1020 260 1070 380 1040S560 1020 640 1050V1136H0Z", "#160c30"));
    return d.finish();
}

// Warm: a sunset sky over rolling hills in layers, lit from a low sun.
std::string warm_hills() {
    Doc d(kW, kH);
    d.put(rect(0, 0, kW, kH, 0,
               d.linear({{0, rgb(0xe86f5c)}, {0.35, rgb(0xf7a26b)}, {0.62, rgb(0xffd394)}, {1, rgb(0xffe9b8)}})));
    d.put(circle(440, 640, 260, d.radial({{0, rgb(0xfff4c8), 0.8}, {1, rgb(0xfff4c8), 0}})));
    d.put(circle(440, 640, 92, d.linear({{0, rgb(0xfffbe6)}, {1, rgb(0xffe08a)}})));
    // Long soft clouds.
    for (auto [x, y, w] : {std::array<double, 3>{120, 250, 200}, {470, 360, 240}, {180, 480, 160}})
        d.put(rect(x - w / 2, y, w, 26, 13, "#fff3e0", "opacity='0.55'"),
              rect(x - w / 3, y - 14, w * 0.55, 26, 13, "#fff3e0", "opacity='0.55'"));
    struct Hill { double y, bump; Rgb colour; };
    constexpr std::array kHills{Hill{700, 70, rgb(0xf0a070)}, Hill{790, 90, rgb(0xe0855a)},
                                Hill{880, 80, rgb(0xc96a46)}, Hill{970, 100, rgb(0xa8553a)},
                                Hill{1060, 70, rgb(0x86432f)}};
    int n = 0;
    for (const Hill& h : kHills) {
        double shift = (n++ % 2) * 160;
        d.put(path(cat("M0 ", h.y, "C", 120 + shift, " ", h.y - h.bump, " ", 260 + shift, " ", h.y - h.bump, " ",
                       360 + shift, " ", h.y - h.bump * 0.3, "S", 560, " ", h.y - h.bump * 1.1, " 640 ", h.y - h.bump * 0.5,
                       "V1136H0Z"),
                   css(h.colour)));
    }
    return d.finish();
}

}  // namespace

std::string background(int picture) {
    switch (picture) {
        case 0: return soft_shapes();
        case 1: return night_sky();
        default: return warm_hills();
    }
}

std::string icon() {
    Doc d(256, 256);
    d.put(rect(0, 0, 256, 256, 56, d.linear({{0, rgb(0x8c83ff)}, {1, rgb(0x4a3cc9)}}, 0, 0, 0.6, 1)));
    d.put(circle(60, 40, 120, d.radial({{0, kWhite, 0.22}, {1, kWhite, 0}})));
    // Three chips stacked as the rules allow, each on a higher one: an 8 on a 16 on a
    // gold 2048 (a Popper's 2048 stays on the board and takes chips like any other).
    struct Slab { double y; Rgb face; std::string_view label; };
    constexpr std::array kSlabs{Slab{146, kGold, "2048"}, Slab{94, rgb(0xff8066), "16"},
                                Slab{42, rgb(0xffaa55), "8"}};
    for (const Slab& s : kSlabs) {
        double h = s.label == "2048" ? 62 : 46;
        d.put(rect(38, s.y + 8, 180, h, 18, "#000000", "opacity='0.2'"));
        d.put(rect(38, s.y, 180, h + 6, 18, css(darken(s.face, 0.3))));
        d.put(rect(38, s.y, 180, h, 18, d.linear({{0, lighten(s.face, 0.3)}, {1, s.face}})));
        d.put(rect(46, s.y + 3, 164, h * 0.4, 12, d.linear({{0, kWhite, 0.45}, {1, kWhite, 0}})));
        if (s.label == "2048") {
            d.put(text(128, s.y + h / 2 + 1, 50, css(kGoldInk), s.label,
                       cat("stroke='", kGoldLight, "' stroke-width='4' stroke-linejoin='round' paint-order='stroke'")));
        } else {
            d.put(text(128, s.y + h / 2, 36, css(kChipInk), s.label));
        }
    }
    d.put(path(star_d(206, 50, 16, 4, 4), "#ffffff"), path(star_d(46, 214, 10, 2.6, 4), "#ffffff"));
    return d.finish();
}

}  // namespace art::paint
