// The chip sets. Every chip is a rounded tile standing on a darker lip, so a column
// of them reads as a stack of separate tiles; the value is baked in as big text. Each
// set runs through its own palette in which no two values look alike, and every set
// crowns 2048 with gold and sparkles. The sets are one table of looks below.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"

namespace art::paint {
namespace {

using namespace draw;

// The tile inside its 80 x 96 cell: 3 units of air either side, 2 above, and the lip
// ends at 92 so two stacked chips show a 6-unit seam.
constexpr double kX = 3, kY = 2, kW = 74, kFaceH = 82, kLipH = 90, kR = 14;
constexpr double kCx = 40, kMidY = kY + kFaceH / 2;
constexpr int kTop = kChipLevels - 1;  // the 2048 chip

std::string value_text(int level) { return std::to_string(1 << (level + 1)); }

// Font size that keeps the value inside the tile: four digits need the most room.
double value_size(int level) {
    switch (value_text(level).size()) {
        case 1: return 50;
        case 2: return 44;
        case 3: return 36;
        default: return 28;  // no smaller than the HUD's own small numbers
    }
}

// The value is drawn in white or in the set's dark ink, whichever stands out more from
// the face; every palette keeps its faces clear of the middle tones where neither does.
bool wants_dark_ink(Rgb face, Rgb dark) { return contrast(face, dark) >= contrast(face, kWhite); }

// Four-point twinkles, the mark of a 2048 chip.
void twinkles(Doc& d, std::initializer_list<std::array<double, 3>> at, std::string_view fill,
              double opacity = 1.0) {
    for (auto [x, y, r] : at)
        d.put(path(star_d(x, y, r, r * 0.28, 4), fill, cat("opacity='", opacity, "'")));
}

void standard_twinkles(Doc& d) {
    twinkles(d, {{16, 15, 7}, {66, 68, 5.5}, {64, 14, 3.5}}, "#ffffff", 0.95);
}

// The value with a soft drop under it; `outline` adds a stroke behind the fill.
void value(Doc& d, int level, Rgb ink, Rgb drop, double drop_opacity, double dy = 2,
           Rgb outline = kBlack, double outline_w = 0, double mid_y = kMidY) {
    std::string v = value_text(level);
    double size = value_size(level);
    std::string stroke = outline_w > 0
        ? cat("stroke='", outline, "' stroke-width='", outline_w,
              "' stroke-linejoin='round' paint-order='stroke'")
        : std::string();
    if (drop_opacity > 0)
        d.put(text(kCx, mid_y + dy, size, css(drop), v,
                   cat(stroke.empty() ? "" : cat("stroke='", drop, "' stroke-width='", outline_w,
                                                 "' stroke-linejoin='round' "),
                       "opacity='", drop_opacity, "'")));
    d.put(text(kCx, mid_y, size, css(ink), v, stroke));
}

// ---- glossy: the plain lit tile most sets are built on -----------------------------

struct Glossy {
    Rgb face;
    double gloss = 0.42;   // strength of the top highlight
    bool diagonal = false; // a slanted light, for the sunset
};

void glossy_tile(Doc& d, const Glossy& g) {
    d.put(rect(kX + 1, kY + 4, kW - 2, kLipH - 1, kR + 1, "#000000", "opacity='0.16'"));
    d.put(rect(kX, kY, kW, kLipH, kR, css(darken(g.face, 0.3))));
    std::string fill =
        g.diagonal
            ? d.linear({{0, lighten(g.face, 0.3)}, {0.3, g.face}, {0.8, g.face}, {1, darken(g.face, 0.1)}}, 0, 0, 1, 1)
            : d.linear({{0, lighten(g.face, 0.22)}, {0.26, g.face}, {0.8, g.face}, {1, darken(g.face, 0.06)}});
    d.put(rect(kX, kY, kW, kFaceH, kR, fill));
    // The light stays above the digits, so the face behind them is the face's own colour.
    d.put(rect(kX + 5, kY + 3, kW - 10, 20, 10, d.linear({{0, kWhite, g.gloss}, {1, kWhite, 0}})));
    d.put(rect(kX + 0.75, kY + 0.75, kW - 1.5, kFaceH - 1.5, kR - 0.75, "none",
               "stroke='#ffffff' stroke-opacity='0.35' stroke-width='1.5'"));
}

void gold_tile(Doc& d) {
    d.put(rect(kX - 1, kY - 1, kW + 2, kLipH + 2, kR + 1, "none",
               cat("stroke='", kGold, "' stroke-width='3' opacity='0.55' filter='", d.blur(1.5), "'")));
    d.put(rect(kX, kY, kW, kLipH, kR, css(kGoldDark)));
    d.put(rect(kX - 0.5, kY - 0.5, kW + 1, kLipH + 1, kR + 0.5, "none", "stroke='#5a3000' stroke-width='1.5'"));
    d.put(rect(kX, kY, kW, kFaceH, kR,
               d.linear({{0, kGoldLight}, {0.35, kGold}, {0.75, kGoldDeep}, {1, kGold}}, 0, 0, 0.3, 1)));
    d.put(rect(kX + 8, kY + 8, kW - 16, kFaceH - 16, kR - 6,
               d.radial({{0, kWhite, 0.75}, {1, kWhite, 0}})));
    d.put(rect(kX + 5, kY + 3, kW - 10, 30, 11, d.linear({{0, kWhite, 0.6}, {1, kWhite, 0}})));
    d.put(rect(kX + 1, kY + 1, kW - 2, kFaceH - 2, kR - 1, "none",
               "stroke='#fffbe6' stroke-opacity='0.8' stroke-width='2'"));
}

void glossy_value(Doc& d, int level, Rgb face, Rgb dark_ink) {
    if (wants_dark_ink(face, dark_ink)) value(d, level, dark_ink, lighten(face, 0.7), 0.9, 1.5);
    else value(d, level, kWhite, darken(face, 0.45), 0.45, 2.5);
}

// The 2048 in deep brown on the gold, lifted by a cream rim: white would melt into it.
void gold_value(Doc& d, int level) {
    value(d, level, kGoldInk, kWhite, 0.7, 1.5, kGoldLight, 3);
    standard_twinkles(d);
}

// The 2048 that most sets share: a gold tile with its value.
std::string gold_chip(int level) {
    Doc d(80, 96);
    gold_tile(d);
    gold_value(d, level);
    return d.finish();
}

// ---- the looks ---------------------------------------------------------------------

struct ChipLook;
// Paints a chip of `level` (its tile and its value) into an 80 x 96 document.
using TilePainter = void (*)(Doc&, const ChipLook&, int level);
// Drawn over a glossy tile, under its value.
using Decoration = void (*)(Doc&, const ChipLook&, Rgb face);

struct ChipLook {
    // The colour of each level: the face, the neon tube or the stone. Sets crowned by the
    // shared gold chip leave 2048's empty.
    std::array<std::uint32_t, kChipLevels> faces;
    Rgb ink;                        // the set's dark ink, for values on light faces
    TilePainter paint;
    bool gold_top = true;           // 2048 is the gold chip most sets share
    double gloss = 0.42;            // glossy sets: the strength of the top highlight
    bool diagonal = false;          // glossy sets: a slanted light
    Decoration decorate = nullptr;  // glossy sets: a mark on the tile
};

Rgb face_of(const ChipLook& look, int level) { return rgb(look.faces[level]); }

// The plain lit tile most sets are built on.
void glossy(Doc& d, const ChipLook& look, int level) {
    const Rgb face = face_of(look, level);
    glossy_tile(d, {face, look.gloss, look.diagonal});
    if (look.decorate) look.decorate(d, look, face);
    glossy_value(d, level, face, look.ink);
}

// Bubbles rising up the corner.
void bubbles(Doc& d, const ChipLook&, Rgb) {
    std::string ring = cat("stroke='#ffffff' stroke-width='1.5' stroke-opacity='0.5'");
    d.put(circle(64, 74, 5, "#ffffff", cat(ring, " fill-opacity='0.12'")));
    d.put(circle(55, 78, 2.8, "#ffffff", cat(ring, " fill-opacity='0.12'")));
    d.put(circle(69, 65, 2.2, "#ffffff", cat(ring, " fill-opacity='0.12'")));
}

// A leaf in the corner, a shade off the face.
void leaf(Doc& d, const ChipLook& look, Rgb face) {
    Rgb colour = wants_dark_ink(face, look.ink) ? darken(face, 0.25) : lighten(face, 0.25);
    d.put("<g transform='translate(62 71) rotate(-35)' opacity='0.7'>",
          path("M0 -10C7 -6 7 5 0 10C-7 5 -7 -6 0 -10Z", css(colour)),
          path("M0 -8V11", "none", cat("stroke='", face, "' stroke-width='1.3'")), "</g>");
}

// Neon tubes on a dark glass tile, the value lit in its tube's colour, crisp rather
// than blurred so it reads at a glance.
void neon(Doc& d, const ChipLook& look, int level) {
    Rgb tube = face_of(look, level);
    Rgb glass = mix(rgb(0x120f28), tube, 0.18);
    std::string glow = d.blur(1.5);
    d.put(rect(kX, kY + 4, kW, kLipH - 4, kR, "#000000", "opacity='0.3'"));
    d.put(rect(kX, kY, kW, kLipH, kR, css(darken(glass, 0.4))));
    d.put(rect(kX, kY, kW, kFaceH + 4, kR,
               d.linear({{0, lighten(glass, 0.08)}, {1, darken(glass, 0.2)}})));
    // 2048 is lit by a tube running through every colour of the set.
    std::string glow_paint = css(tube), core_paint = css(lighten(tube, 0.35));
    if (level == kTop) {
        glow_paint = d.linear({{0, rgb(0xff2fa0)}, {0.35, rgb(0xffd84a)}, {0.7, rgb(0x00ff9d)}, {1, rgb(0x00eaff)}}, 0, 0, 1, 1);
        core_paint = d.linear({{0, rgb(0xff8fd0)}, {0.35, rgb(0xfff0a0)}, {0.7, rgb(0x9dffd0)}, {1, rgb(0x9df6ff)}}, 0, 0, 1, 1);
    }
    d.put(rect(kX + 3, kY + 3, kW - 6, kFaceH - 2, kR - 2, "none",
               cat("stroke='", glow_paint, "' stroke-width='3' opacity='0.8' filter='", glow, "'")));
    d.put(rect(kX + 3, kY + 3, kW - 6, kFaceH - 2, kR - 2, "none",
               cat("stroke='", core_paint, "' stroke-width='2.5'")));
    std::string v = value_text(level);
    d.put(text(kCx, kMidY + 1, value_size(level), css(lighten(tube, 0.4)), v));
    d.put(rect(kX + 8, kY + 3, kW - 16, 16, 8, d.linear({{0, kWhite, 0.16}, {1, kWhite, 0}})));
    if (level == kTop) twinkles(d, {{17, 16, 6}, {64, 70, 5}, {63, 16, 3.5}}, css(lighten(tube, 0.6)));
}

// Boiled sweets: saturated, striped and shiny, the value in white with a candy outline.
void candy(Doc& d, const ChipLook& look, int level) {
    Rgb face = face_of(look, level);
    d.put(rect(kX + 1, kY + 4, kW - 2, kLipH - 1, kR + 4, "#000000", "opacity='0.16'"));
    d.put(rect(kX, kY, kW, kLipH, kR + 4, css(darken(face, 0.28))));
    std::string face_clip = d.clip(rect(kX, kY, kW, kFaceH, kR + 4, "#000"));
    d.put(rect(kX, kY, kW, kFaceH, kR + 4,
               d.radial({{0, lighten(face, 0.25)}, {0.35, face}, {1, darken(face, 0.08)}}, 0.4, 0.15, 0.8)));
    std::string stripes;
    for (int i = -3; i < 8; ++i) {
        double x = i * 18.0;
        stripes += path(cat("M", x, " 0L", x + 8, " 0L", x + 8 + 96, " 96L", x + 96, " 96Z"), "#ffffff");
    }
    d.put("<g clip-path='", face_clip, "' opacity='0.1'>", stripes, "</g>");
    d.put(ellipse(30, 17, 20, 8, d.linear({{0, kWhite, 0.75}, {1, kWhite, 0.05}}),
                  "transform='rotate(-12 30 17)'"));
    d.put(circle(62, 15, 3, "#ffffff", "opacity='0.8'"));
    if (wants_dark_ink(face, look.ink)) value(d, level, look.ink, lighten(face, 0.6), 0.6, 1.5, lighten(face, 0.55), 3);
    else value(d, level, kWhite, darken(face, 0.45), 0.5, 2.5, darken(face, 0.35), 5);
}

// The colours of real slate, matte with a fine rim; 2048 is black and gold.
void slate(Doc& d, const ChipLook& look, int level) {
    if (level == kTop) {
        d.put(rect(kX + 1, kY + 4, kW - 2, kLipH - 1, kR + 1, "#000000", "opacity='0.2'"));
        d.put(rect(kX, kY, kW, kLipH, kR, "#0b0d10"));
        d.put(rect(kX, kY, kW, kFaceH, kR, d.linear({{0, rgb(0x2c3038)}, {1, rgb(0x15181d)}})));
        d.put(rect(kX + 4, kY + 4, kW - 8, kFaceH - 8, kR - 4, "none",
                   cat("stroke='", d.linear({{0, kGoldLight}, {0.5, kGold}, {1, kGoldDeep}}),
                       "' stroke-width='2.5'")));
        value(d, level, kGold, kBlack, 0.6, 2.5);
        twinkles(d, {{17, 16, 6}, {64, 70, 4.5}}, css(kGoldLight));
        return;
    }
    Rgb face = face_of(look, level);
    d.put(rect(kX + 1, kY + 4, kW - 2, kLipH - 1, kR + 1, "#000000", "opacity='0.16'"));
    d.put(rect(kX, kY, kW, kLipH, kR, css(darken(face, 0.3))));
    d.put(rect(kX, kY, kW, kFaceH, kR, d.linear({{0, lighten(face, 0.1)}, {1, darken(face, 0.04)}})));
    d.put(rect(kX + 0.75, kY + 0.75, kW - 1.5, kFaceH - 1.5, kR - 0.75, "none",
               cat("stroke='", lighten(face, 0.35), "' stroke-width='1.5'")));
    if (wants_dark_ink(face, look.ink)) value(d, level, look.ink, kWhite, 0.7, 1.5);
    else value(d, level, kWhite, darken(face, 0.5), 0.5, 2);
}

// Seventies print: flat colours, a thick brown outline, a hard offset shadow and two
// stripes along the foot.
void retro(Doc& d, const ChipLook& look, int level) {
    constexpr Rgb kCream = rgb(0xfff6e2);
    const Rgb ink = look.ink, face = face_of(look, level);
    d.put(rect(kX + 4, kY + 5, kW - 4, kLipH - 4, 10, css(ink), "opacity='0.9'"));
    d.put(rect(kX + 1.5, kY + 1.5, kW - 4, kLipH - 5, 10, css(face),
               cat("stroke='", ink, "' stroke-width='3'")));
    std::string inner = d.clip(rect(kX + 3, kY + 3, kW - 7, kLipH - 8, 9, "#000"));
    Rgb band = level == kTop ? kGoldDeep : darken(face, 0.18);
    d.put("<g clip-path='", inner, "'>", rect(0, 66, 80, 6, 0, css(band)),
          rect(0, 75, 80, 4, 0, css(lighten(face, 0.35))), rect(0, 82, 80, 10, 0, css(band)), "</g>");
    if (level == kTop) {
        d.put(path(star_d(kCx, 38, 34, 24, 12), css(rgb(0xffe27a)), "opacity='0.9'"));
        twinkles(d, {{16, 14, 5.5}, {64, 14, 4}}, css(kCream));
    }
    bool dark = contrast(face, ink) >= contrast(face, kCream);
    std::string v = value_text(level);
    double size = value_size(level);
    double mid = 38;
    if (dark) d.put(text(kCx + 2, mid + 2.5, size, css(lighten(face, 0.5)), v));
    else d.put(text(kCx + 2, mid + 2.5, size, css(ink), v,
                    cat("stroke='", ink, "' stroke-width='4' stroke-linejoin='round'")));
    d.put(text(kCx, mid, size, dark ? css(ink) : css(kCream), v,
               dark ? std::string() : cat("stroke='", ink, "' stroke-width='4' stroke-linejoin='round' paint-order='stroke'")));
}

// Ice blocks tinted like an aurora: frosted faces, a snow cap and crystal glints.
void ice(Doc& d, const ChipLook& look, int level) {
    const std::string_view snow = "M0 2H80V14C70 20 64 12 56 17S42 14 34 19 18 13 10 19 2 15 0 17Z";
    if (level == kTop) {
        gold_tile(d);
        std::string cap = d.clip(rect(kX, kY, kW, kFaceH, kR, "#000"));
        d.put("<g clip-path='", cap, "'>", path(snow, "#ffffff", "opacity='0.85'"), "</g>");
        gold_value(d, level);
        return;
    }
    Rgb face = face_of(look, level);
    d.put(rect(kX + 1, kY + 4, kW - 2, kLipH - 1, kR + 1, css(darken(face, 0.5)), "opacity='0.2'"));
    d.put(rect(kX, kY, kW, kLipH, kR, css(darken(face, 0.22))));
    d.put(rect(kX, kY, kW, kFaceH, kR,
               d.linear({{0, lighten(face, 0.55)}, {0.3, lighten(face, 0.05)}, {1, face}}, 0, 0, 0.4, 1)));
    std::string face_clip = d.clip(rect(kX, kY, kW, kFaceH, kR, "#000"));
    d.put("<g clip-path='", face_clip, "'>",
          path("M20 84L46 30L54 36L34 84Z", "#ffffff", "opacity='0.08'"),
          path("M50 84L66 52L72 56L60 84Z", "#ffffff", "opacity='0.08'"),
          path(snow, "#ffffff", "opacity='0.92'"),
          "</g>");
    d.put(rect(kX + 0.75, kY + 0.75, kW - 1.5, kFaceH - 1.5, kR - 0.75, "none",
               "stroke='#ffffff' stroke-opacity='0.7' stroke-width='1.5'"));
    twinkles(d, {{64, 70, 4}}, "#ffffff", 0.9);
    if (wants_dark_ink(face, look.ink)) value(d, level, look.ink, kWhite, 0.8, 1.5, kBlack, 0, kMidY + 3);
    else value(d, level, kWhite, darken(face, 0.5), 0.45, 2.5, kBlack, 0, kMidY + 3);
}

// Cut jewels: an octagonal stone with a bright table and four shaded facets.
void gem(Doc& d, const ChipLook& look, int level) {
    Rgb stone = face_of(look, level);
    bool diamond = level == kTop;
    // Outer girdle and the table (inner octagon).
    constexpr double x0 = 4, y0 = 3, x1 = 76, y1 = 91, c = 16;
    constexpr double tx0 = 17, ty0 = 18, tx1 = 63, ty1 = 76, tc = 9;
    auto oct = [](double a0, double b0, double a1, double b1, double k) {
        return cat("M", a0 + k, " ", b0, "L", a1 - k, " ", b0, "L", a1, " ", b0 + k, "L", a1, " ",
                   b1 - k, "L", a1 - k, " ", b1, "L", a0 + k, " ", b1, "L", a0, " ", b1 - k, "L",
                   a0, " ", b0 + k, "Z");
    };
    d.put(path(oct(x0 + 1, y0 + 2, x1 + 1, y1 + 2, c), "#000000", "opacity='0.2'"));
    d.put(path(oct(x0, y0, x1, y1, c), css(darken(stone, 0.35))));
    // Facets between girdle and table: top, right, bottom, left and the four corners.
    auto facet = [&](std::initializer_list<std::array<double, 2>> pts, Rgb col) {
        std::string dpath;
        bool first = true;
        for (auto [px, py] : pts) {
            dpath += cat(first ? "M" : "L", px, " ", py);
            first = false;
        }
        d.put(path(dpath + "Z", css(col)));
    };
    Rgb light = lighten(stone, 0.45), mid_light = lighten(stone, 0.15), mid_dark = darken(stone, 0.15),
        dark = darken(stone, 0.35);
    if (diamond) {
        light = rgb(0xffffff); mid_light = rgb(0xd7f3ff); mid_dark = rgb(0xa9c8ff); dark = rgb(0xc6a8ff);
    }
    facet({{x0 + c, y0}, {x1 - c, y0}, {tx1 - tc, ty0}, {tx0 + tc, ty0}}, light);
    facet({{x1 - c, y0}, {x1, y0 + c}, {tx1, ty0 + tc}, {tx1 - tc, ty0}}, mid_light);
    facet({{x1, y0 + c}, {x1, y1 - c}, {tx1, ty1 - tc}, {tx1, ty0 + tc}}, mid_dark);
    facet({{x1, y1 - c}, {x1 - c, y1}, {tx1 - tc, ty1}, {tx1, ty1 - tc}}, dark);
    facet({{x1 - c, y1}, {x0 + c, y1}, {tx0 + tc, ty1}, {tx1 - tc, ty1}}, darken(dark, 0.1));
    facet({{x0 + c, y1}, {x0, y1 - c}, {tx0, ty1 - tc}, {tx0 + tc, ty1}}, mid_dark);
    facet({{x0, y1 - c}, {x0, y0 + c}, {tx0, ty0 + tc}, {tx0, ty1 - tc}}, mid_light);
    facet({{x0, y0 + c}, {x0 + c, y0}, {tx0 + tc, ty0}, {tx0, ty0 + tc}}, lighten(light, 0.2));
    std::string table_fill =
        diamond ? d.linear({{0, rgb(0xffffff)}, {0.35, rgb(0xd9f4ff)}, {0.65, rgb(0xffe3f6)}, {1, rgb(0xfff2b8)}}, 0, 0, 1, 1)
                : d.linear({{0, lighten(stone, 0.12)}, {1, darken(stone, 0.08)}}, 0, 0, 0.6, 1);
    d.put(path(oct(tx0, ty0, tx1, ty1, tc), table_fill));
    d.put(path(oct(x0 + 0.75, y0 + 0.75, x1 - 0.75, y1 - 0.75, c - 0.3), "none",
               cat("stroke='", diamond ? css(kGold) : css(lighten(stone, 0.6)),
                   "' stroke-width='", diamond ? 2.5 : 1.2, "'")));
    d.put(path("M18 19L26 19L18 27Z", "#ffffff", "opacity='0.55'"));
    // Light stones carry a dark value with a pale rim, dark stones a white one with a dark rim.
    if (wants_dark_ink(stone, look.ink)) value(d, level, look.ink, kWhite, 0.6, 1.5, lighten(stone, 0.6), 3, 47);
    else value(d, level, kWhite, darken(stone, 0.55), 0.5, 2.5, darken(stone, 0.55), 5, 47);
    if (diamond) twinkles(d, {{14, 13, 7}, {67, 80, 6}, {68, 14, 4}}, "#ffffff");
    else twinkles(d, {{64, 24, 3.5}}, "#ffffff", 0.9);
}


// The ten sets, in the order of the catalogue.
constexpr std::array<ChipLook, 10> kLooks{{
    // Warm pastels running cream, butter, apricot, coral and pink, then deep violet, royal
    // blue, ocean, teal and leaf green.
    {.faces = {0xfff1c9, 0xffd56a, 0xffaa55, 0xff8066, 0xff6f9a, 0x8a4fd6, 0x2f4fc8, 0x0a7aa9, 0x0b7a60, 0x2e6d22},
     .ink = kChipInk, .paint = glossy},
    // The sea from the shore to the deep: foam, sea grass, sand, turquoise, coral, royal
    // blue, deep teal, jellyfish violet, navy and anemone; bubbles rise.
    {.faces = {0xe0f8f4, 0x9ee89a, 0xffd86b, 0x3ccde0, 0xff8c69, 0x2f5fe0, 0x0b7a6c, 0x8a48d8, 0x14284f, 0xc2306e},
     .ink = rgb(0x0f3a52), .paint = glossy, .decorate = bubbles},
    // Neon: the tubes' hue runs round the colour wheel.
    {.faces = {0x00eaff, 0x00ff9d, 0xb4ff1f, 0xffe600, 0xff9a1f, 0xff3b3b, 0xff2fa0, 0xd23cff, 0x7a6bff, 0xf4f4ff,
               0xffd84a},
     .paint = neon, .gold_top = false},
    {.faces = {0xffb3d9, 0xffd23a, 0x4fdc8a, 0xff8a2e, 0xff5a8a, 0x8a20d0, 0x2aa8ff, 0xb01e3c, 0x7fd01a, 0x3a3fd8},
     .ink = rgb(0x3a1030), .paint = candy},
    // Moss, leaf and pine, then bark, amber and autumn rust; a leaf sits in the corner.
    {.faces = {0xf2f5d8, 0xeee27a, 0x90cc50, 0x50b878, 0x2b7a40, 0x1f6a68, 0x3a4a20, 0x7a5a30, 0xd8a040, 0xa8401f},
     .ink = rgb(0x24321a), .paint = glossy, .gloss = 0.35, .decorate = leaf},
    // Dawn yellow through orange and rose into violet dusk, lit from the top left.
    {.faces = {0xfff2b8, 0xffcc50, 0xff9a3a, 0xff7a48, 0xff6680, 0xc02a5a, 0x9a2a8a, 0x5a2aa0, 0x1f4a90, 0x1a1a40},
     .ink = rgb(0x4a1a08), .paint = glossy, .diagonal = true},
    // Slate: chalk, blue-grey, grey, green, plum, charcoal, blue, sage, rust and graphite.
    // Pure greys alone could never keep eleven values apart.
    {.faces = {0xf4f6f9, 0xb4c6e4, 0x909aa2, 0x789182, 0x6a5670, 0x3a4048, 0x3f6a9a, 0xb89a5a, 0x8a4a3a, 0x3a5a4a},
     .ink = rgb(0x1a1f26), .paint = slate, .gold_top = false},
    {.faces = {0xf6e6c4, 0xf2c14e, 0xef8a23, 0xc03a14, 0xbb3168, 0x6c3f8f, 0x2f6db5, 0x2fb0a0, 0x7db33f, 0x8c5a2b,
               0xffcf3a},
     .ink = rgb(0x2e2118), .paint = retro, .gold_top = false},
    {.faces = {0xeefcff, 0xb8f5e0, 0x9fdcff, 0xb0b0ff, 0xe8a8ff, 0xffa0b8, 0x2860c0, 0x0a6878, 0x7a2aa0, 0x2a2e70},
     .ink = rgb(0x1d3f7a), .paint = ice, .gold_top = false},
    // Gems: the 2048 a diamond.
    {.faces = {0x5a6478, 0xf5c53a, 0xf2822a, 0xc81a3a, 0xf77ab4, 0x7a2cc0, 0x2350c8, 0x22bccc, 0x0a6a36, 0x2a2d3e,
               0xbfeaff},
     .ink = rgb(0x1a1a3a), .paint = gem, .gold_top = false},
}};

}  // namespace

std::string chip(int set, int level) {
    const ChipLook& look = kLooks[std::clamp(set, 0, static_cast<int>(kLooks.size()) - 1)];
    if (level == kTop && look.gold_top) return gold_chip(level);
    Doc d(80, 96);
    look.paint(d, look, level);
    return d.finish();
}

}  // namespace art::paint
