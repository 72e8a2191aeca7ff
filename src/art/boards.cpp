// The boards: a framed panel holding the six column wells, with a shelf below the
// floor where the hint marks an empty column. The panel starts just above the wells,
// so the band where a lifted chip hovers stays open; the looks differ in materials.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "art/draw.hpp"
#include "art/painters.hpp"

namespace art::paint {
namespace {

using namespace draw;

// Picture coordinates (the board is drawn at screen (20, 232)). Column k's chips
// occupy x 20 + 96k .. 100 + 96k, y 104 .. 776 (the floor).
constexpr double kPanelX = 2, kPanelY = 86, kPanelW = 596, kPanelH = 788, kPanelR = 32;
constexpr double kRim = 10;
constexpr double kFloor = 776, kWellY = 98, kWellH = kFloor + 6 - kWellY, kWellR = 16;
constexpr double kShelfY = 792, kShelfH = 64, kSocketY = 824;  // sockets at screen y 1056
constexpr int kColumns = 6;

double column_x(int k) { return 20 + 96.0 * k; }

// Grain drawn as strokes rather than a noise filter: a turbulence filter over the whole
// panel takes librsvg hundreds of milliseconds, strokes take a few.
struct Streaks {
    int count;
    bool vertical;        // along the panel's height (wood), else across it (brushed metal)
    double sway;          // how far a streak wanders sideways over its length
    double width_min, width_max;
    double opacity_min, opacity_max;
    Rgb colour;
    std::uint32_t seed;
};

std::string streaks(const Streaks& k, std::string_view clip) {
    Scatter scatter(k.seed);
    auto next = [&scatter] { return scatter.next(); };
    std::string out = cat("<g clip-path='", clip, "' fill='none' stroke='", k.colour, "' stroke-linecap='round'>");
    const double x0 = kPanelX, y0 = kPanelY, w = kPanelW, h = kPanelH;
    for (int i = 0; i < k.count; ++i) {
        const double at = next();
        const double a = (next() - 0.5) * k.sway, b = (next() - 0.5) * k.sway, c = (next() - 0.5) * k.sway;
        const double width = k.width_min + next() * (k.width_max - k.width_min);
        const double opacity = k.opacity_min + next() * (k.opacity_max - k.opacity_min);
        std::string d;
        if (k.vertical) {
            const double x = x0 + at * w;
            d = cat("M", x, " ", y0, " C", x + a, " ", y0 + h / 3, " ", x + b, " ", y0 + 2 * h / 3, " ", x + c, " ",
                    y0 + h);
        } else {
            const double y = y0 + at * h;
            d = cat("M", x0, " ", y, " C", x0 + w / 3, " ", y + a, " ", x0 + 2 * w / 3, " ", y + b, " ", x0 + w, " ",
                    y + c);
        }
        out += cat("<path d='", d, "' stroke-width='", width, "' stroke-opacity='", opacity, "'/>");
    }
    return out + "</g>";
}

// Fine speckle (stone): many tiny dots.
std::string speckle(int count, Rgb colour, double opacity_max, std::uint32_t seed, std::string_view clip) {
    Scatter scatter(seed);
    auto next = [&scatter] { return scatter.next(); };
    std::string out = cat("<g clip-path='", clip, "' fill='", colour, "'>");
    for (int i = 0; i < count; ++i) {
        const double x = kPanelX + next() * kPanelW, y = kPanelY + next() * kPanelH;
        out += circle(x, y, 0.6 + next() * 1.2, cat(colour), cat("fill-opacity='", next() * opacity_max, "'"));
    }
    return out + "</g>";
}

// A gradient as data: its stops along the line (x1, y1) to (x2, y2) of the shape's box,
// or, given a radius, round the centre (x1, y1).
struct Shade {
    std::vector<Stop> stops;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 1;
    double radius = 0;
};

std::string fill(Doc& d, const Shade& s) {
    return s.radius > 0 ? d.radial(s.stops, s.x1, s.y1, s.radius) : d.linear(s.stops, s.x1, s.y1, s.x2, s.y2);
}

struct Board {
    Doc doc{600, 880};
    std::string panel_clip;
};

// What a look adds to the common board, at one of three depths.
using Decoration = void (*)(Board&);

struct BoardLook {
    Shade rim;              // the outer frame
    Shade panel;            // the panel inside the frame
    Shade well;             // a column well, laid over the panel
    double well_opacity;    // how much of the panel's material shows through a well
    Rgb well_shade;         // the shadow inside the top of a well
    Rgb well_edge;          // the lit lower lip of a well
    Shade shelf;            // the shelf under the floor
    Rgb socket;             // the hint sockets on the shelf
    Rgb socket_ring;
    double frame_light;     // how bright the frame's highlight is
    Decoration on_panel = nullptr;  // texture on the panel, under the wells
    Decoration on_wells = nullptr;  // over the wells, under the frame's light
    Decoration on_top = nullptr;    // over everything
};

// The look's gradients, made once per picture.
struct Fills {
    std::string rim, panel, well, shelf;
};

// Frame and panel; the wells come after any texture.
void frame_and_panel(Board& b, const Fills& f) {
    Doc& d = b.doc;
    // A soft drop shadow from stacked translucent outlines: a blur filter over the whole
    // board costs more to rasterise than the rest of the board together.
    for (int k = 5; k >= 1; --k)
        d.put(rect(kPanelX - k * 2 + 2, kPanelY + 6 + k, kPanelW + k * 4 - 4, kPanelH + k * 2, kPanelR + k * 2,
                   "#000000", cat("fill-opacity='", 0.06, "'")));
    d.put(rect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelR, f.rim));
    b.panel_clip = d.clip(rect(kPanelX + kRim, kPanelY + kRim, kPanelW - 2 * kRim,
                               kPanelH - 2 * kRim, kPanelR - kRim, "#000"));
    d.put(rect(kPanelX + kRim, kPanelY + kRim, kPanelW - 2 * kRim, kPanelH - 2 * kRim,
               kPanelR - kRim, f.panel));
}

void wells_and_shelf(Board& b, const BoardLook& look, const Fills& f) {
    Doc& d = b.doc;
    std::string shade = d.linear({{0, look.well_shade, 0.55}, {0.06, look.well_shade, 0.2},
                                  {0.2, look.well_shade, 0}});
    std::string side = d.linear({{0, look.well_shade, 0.3}, {0.12, look.well_shade, 0},
                                 {0.88, look.well_shade, 0}, {1, look.well_shade, 0.3}}, 0, 0, 1, 0);
    for (int k = 0; k < kColumns; ++k) {
        double x = column_x(k) - 1, w = 82;
        d.put(rect(x, kWellY + 1.5, w, kWellH, kWellR, css(look.well_edge), "opacity='0.6'"));
        d.put(rect(x, kWellY, w, kWellH, kWellR, f.well,
                   cat("fill-opacity='", look.well_opacity, "'")));
        d.put(rect(x, kWellY, w, kWellH, kWellR, shade));
        d.put(rect(x, kWellY, w, kWellH, kWellR, side));
    }
    d.put(rect(kPanelX + 16, kShelfY, kPanelW - 32, kShelfH, 22, css(look.well_edge), "opacity='0.6'"));
    d.put(rect(kPanelX + 16, kShelfY - 1.5, kPanelW - 32, kShelfH, 22, f.shelf));
    for (int k = 0; k < kColumns; ++k) {
        double cx = column_x(k) + 40;
        d.put(circle(cx, kSocketY + 1.5, 11, css(look.well_edge), "opacity='0.7'"));
        d.put(circle(cx, kSocketY, 11, css(look.socket)));
        d.put(circle(cx, kSocketY, 11, d.linear({{0, look.well_shade, 0.5}, {0.5, look.well_shade, 0}})));
        d.put(circle(cx, kSocketY, 4, css(look.socket_ring), "opacity='0.8'"));
    }
}

// A soft highlight along the top of the frame and a hairline on its inner edge.
void frame_light(Board& b, double strength) {
    Doc& d = b.doc;
    d.put(rect(kPanelX + 1, kPanelY + 1, kPanelW - 2, kPanelH - 2, kPanelR - 1, "none",
               cat("stroke='#ffffff' stroke-opacity='", strength, "' stroke-width='2'")));
    d.put(rect(kPanelX + kRim, kPanelY + kRim, kPanelW - 2 * kRim, kPanelH - 2 * kRim,
               kPanelR - kRim, "none",
               cat("stroke='#000000' stroke-opacity='", strength * 0.5, "' stroke-width='1.5'")));
}

std::string paint_board(const BoardLook& look) {
    Board b;
    const Fills fills{fill(b.doc, look.rim), fill(b.doc, look.panel), fill(b.doc, look.well), fill(b.doc, look.shelf)};
    frame_and_panel(b, fills);
    if (look.on_panel) look.on_panel(b);
    wells_and_shelf(b, look, fills);
    if (look.on_wells) look.on_wells(b);
    frame_light(b, look.frame_light);
    if (look.on_top) look.on_top(b);
    return b.doc.finish();
}

// ---- the decorations ---------------------------------------------------------------

// A few soft circles give the panel some life without competing with the chips.
void soft_circles(Board& b) {
    b.doc.put("<g clip-path='", b.panel_clip, "' opacity='0.08'>", circle(80, 160, 120, "#ffffff"),
              circle(540, 640, 160, "#ffffff"), circle(300, 900, 120, "#ffffff"), "</g>");
}

void wood_grain(Board& b) {
    b.doc.put(streaks({70, true, 14, 1, 4, 0.05, 0.25, rgb(0x5a2e12), 7}, b.panel_clip));
    b.doc.put(streaks({14, true, 40, 4, 10, 0.05, 0.12, rgb(0xffe0b0), 3}, b.panel_clip));
}

void marble_veins(Board& b) {
    b.doc.put(streaks({9, false, 520, 1, 3, 0.18, 0.42, rgb(0x8b8f99), 11}, b.panel_clip));
    b.doc.put(streaks({6, false, 420, 1, 2, 0.2, 0.35, rgb(0xc9a86a), 29}, b.panel_clip));
}

void slate_speckle(Board& b) { b.doc.put(speckle(500, rgb(0xffffff), 0.12, 5, b.panel_clip)); }

void confetti(Board& b) {
    std::string dots;
    Scatter s(4);
    for (int i = 0; i < 40; ++i) {
        const char* colours[] = {"#ff9ccc", "#9cd3ff", "#ffe08a", "#a8efc4"};
        dots += circle(s.range(20, 580), s.range(100, 860), s.range(4, 10), colours[i % 4]);
    }
    b.doc.put("<g clip-path='", b.panel_clip, "' opacity='0.55'>", dots, "</g>");
}

void brushed_metal(Board& b) {
    b.doc.put(streaks({160, false, 1.5, 0.5, 1.5, 0.04, 0.16, rgb(0xffffff), 9}, b.panel_clip));
    b.doc.put(streaks({90, false, 1.5, 0.5, 1.2, 0.04, 0.14, rgb(0x5a616b), 13}, b.panel_clip));
}

void rivets(Board& b) {
    Doc& d = b.doc;
    for (double x : {22.0, 578.0})
        for (double y : {104.0, 856.0}) {
            d.put(circle(x, y, 6, d.radial({{0, rgb(0xffffff)}, {1, rgb(0x7d848f)}}, 0.35, 0.35, 0.7)));
            d.put(circle(x, y, 6, "none", "stroke='#5a616b' stroke-width='1'"));
        }
}

void waves(Board& b) {
    std::string out;
    for (int i = 0; i < 12; ++i) {
        double y = 120 + i * 66;
        out += path(cat("M0 ", y, " C100 ", y - 18, " 200 ", y + 18, " 300 ", y, " S500 ", y - 18, " 600 ", y),
                    "none", "stroke='#ffffff' stroke-width='6' stroke-linecap='round'");
    }
    b.doc.put("<g clip-path='", b.panel_clip, "' opacity='0.1'>", out, "</g>");
}

void nebula(Board& b) {
    Doc& d = b.doc;
    d.put("<g clip-path='", b.panel_clip, "'>",
          circle(140, 300, 260, d.radial({{0, rgb(0xd14fb0), 0.35}, {1, rgb(0xd14fb0), 0}})),
          circle(480, 700, 300, d.radial({{0, rgb(0x3d7bff), 0.3}, {1, rgb(0x3d7bff), 0}})), "</g>");
    std::string stars;
    Scatter s(17);
    for (int i = 0; i < 90; ++i)
        stars += circle(s.range(14, 586), s.range(96, 866), s.range(0.6, 2.0), "#ffffff",
                        cat("fill-opacity='", s.range(0.4, 1.0), "'"));
    d.put("<g clip-path='", b.panel_clip, "'>", stars, "</g>");
}

// Light sweeping across the gold: slanted bands from the foot to the top of the panel.
std::string gleams(Board& b, double opacity) {
    std::string out;
    for (auto [x, w] : {std::array<double, 2>{-380, 90}, {-160, 36}, {140, 60}})
        out += path(cat("M", x, " 874L", x + w, " 874L", x + w + 520, " 86L", x + 520, " 86Z"),
                    b.doc.linear({{0, kWhite, 0}, {0.5, kWhite, 0.5}, {1, kWhite, 0}}, 0, 0, 1, 0));
    return cat("<g clip-path='", b.panel_clip, "' opacity='", opacity, "'>", out, "</g>");
}

void well_rims(Board& b, std::string_view stroke) {
    for (int k = 0; k < kColumns; ++k) b.doc.put(rect(column_x(k) - 1, kWellY, 82, kWellH, kWellR, "none", stroke));
}

void gold_panel(Board& b) {
    b.doc.put(streaks({110, false, 2, 0.5, 1.5, 0.05, 0.2, rgb(0xfff6cc), 21}, b.panel_clip));
    b.doc.put(gleams(b, 1.0));
}

// The wells take a gold rim, and the same light runs on over them, fainter, so the
// whole board gleams.
void gold_wells(Board& b) {
    well_rims(b, "stroke='#ffe27a' stroke-width='2' stroke-opacity='0.8'");
    b.doc.put(gleams(b, 0.4));
}

void gold_glints(Board& b) {
    for (auto [x, y, r] : {std::array<double, 3>{40, 104, 16}, {560, 120, 10}, {572, 846, 14}, {30, 820, 9}})
        b.doc.put(path(star_d(x, y, r, r * 0.22, 4), "#ffffff", "opacity='0.95'"));
}

void quilt(Board& b) {
    std::string out;
    for (int i = -12; i < 20; ++i) {
        double x = i * 48.0;
        out += path(cat("M", x, " 80L", x + 800, " 880"), "none", "stroke='#ffffff' stroke-width='1.5'");
        out += path(cat("M", x + 800, " 80L", x, " 880"), "none", "stroke='#ffffff' stroke-width='1.5'");
    }
    b.doc.put("<g clip-path='", b.panel_clip, "' opacity='0.1'>", out, "</g>");
}

void velvet_wells(Board& b) { well_rims(b, "stroke='#d9c2ff' stroke-width='1.5' stroke-opacity='0.45'"); }

void jewels(Board& b) {
    Doc& d = b.doc;
    Rgb colours[] = {rgb(0xe0245e), rgb(0x2f6df0), rgb(0x20b26b), rgb(0xf5c542)};
    int j = 0;
    for (double y : {98.0, 862.0})
        for (double x : {16.0, 584.0}) {
            Rgb c = colours[j++];
            d.put(path(star_d(x, y, 12, 12 * 0.75, 4, 45), css(darken(c, 0.3))));
            d.put(path(star_d(x, y, 10, 10 * 0.7, 4, 45), d.linear({{0, lighten(c, 0.5)}, {1, c}}, 0, 0, 1, 1)));
            d.put(circle(x - 3, y - 3, 2.2, "#ffffff", "opacity='0.9'"));
        }
}

// ---- the looks ---------------------------------------------------------------------

// The default board first, then the board sheet's frames 0 to 8.
const std::array<BoardLook, 1 + kBoardFrames>& looks() {
    static const std::array<BoardLook, 1 + kBoardFrames> kLooks{{
        {   // the default: indigo, like the HUD
            .rim = {{{0, rgb(0x8c83ff)}, {1, rgb(0x5a4bd6)}}},
            .panel = {{{0, rgb(0x7b70f7)}, {1, rgb(0x6253e3)}}},
            .well = {{{0, rgb(0x4a3db8)}, {1, rgb(0x3d31a3)}}}, .well_opacity = 0.88,
            .well_shade = rgb(0x1b1160), .well_edge = rgb(0x9d95ff),
            .shelf = {{{0, rgb(0x5649c9)}, {1, rgb(0x4b3fba)}}},
            .socket = rgb(0x3a2f9e), .socket_ring = rgb(0xb8b2ff),
            .frame_light = 0.5, .on_panel = soft_circles,
        },
        {   // wood
            .rim = {{{0, rgb(0x9a5b2e)}, {1, rgb(0x6e3b1c)}}},
            .panel = {{{0, rgb(0xd49a5c)}, {1, rgb(0xbf7f43)}}, 0, 0, 1, 0},
            .well = {{{0, rgb(0x6a3f22)}, {1, rgb(0x5a331a)}}}, .well_opacity = 0.62,
            .well_shade = rgb(0x2a1408), .well_edge = rgb(0xe6b27a),
            .shelf = {{{0, rgb(0x8c552b)}, {1, rgb(0x7a4824)}}},
            .socket = rgb(0x4e2c15), .socket_ring = rgb(0xf0c48a),
            .frame_light = 0.35, .on_panel = wood_grain,
        },
        {   // marble
            .rim = {{{0, rgb(0xd9d4cc)}, {1, rgb(0xb8b1a6)}}},
            .panel = {{{0, rgb(0xfbfaf7)}, {1, rgb(0xece8e1)}}, 0, 0, 1, 1},
            .well = {{{0, rgb(0x3a404b)}, {1, rgb(0x2b3039)}}}, .well_opacity = 0.72,
            .well_shade = rgb(0x10141a), .well_edge = rgb(0xffffff),
            .shelf = {{{0, rgb(0xdcd6cc)}, {1, rgb(0xcfc8bd)}}},
            .socket = rgb(0x8a8378), .socket_ring = rgb(0xffffff),
            .frame_light = 0.6, .on_panel = marble_veins,
        },
        {   // dark slate
            .rim = {{{0, rgb(0x4a5261)}, {1, rgb(0x2b313b)}}},
            .panel = {{{0, rgb(0x363d49)}, {1, rgb(0x2a3039)}}},
            .well = {{{0, rgb(0x1c2027)}, {1, rgb(0x171a20)}}}, .well_opacity = 0.85,
            .well_shade = rgb(0x000000), .well_edge = rgb(0x5b6575),
            .shelf = {{{0, rgb(0x262b33)}, {1, rgb(0x20242b)}}},
            .socket = rgb(0x14171c), .socket_ring = rgb(0x7fd3ff),
            .frame_light = 0.25, .on_panel = slate_speckle,
        },
        {   // pastel
            .rim = {{{0, rgb(0xffc2dc)}, {1, rgb(0xb9d8ff)}}, 0, 0, 1, 1},
            .panel = {{{0, rgb(0xffe3ef)}, {0.5, rgb(0xf1e6ff)}, {1, rgb(0xd9f1ff)}}, 0, 0, 1, 1},
            .well = {{{0, rgb(0xb7a6ee)}, {1, rgb(0x9f90e0)}}}, .well_opacity = 0.8,
            .well_shade = rgb(0x5a3f9e), .well_edge = rgb(0xffffff),
            .shelf = {{{0, rgb(0xe9d8fb)}, {1, rgb(0xdccbf5)}}},
            .socket = rgb(0xb5a2ea), .socket_ring = rgb(0xffffff),
            .frame_light = 0.8, .on_panel = confetti,
        },
        {   // brushed metal with rivets
            .rim = {{{0, rgb(0xe6e9ee)}, {0.45, rgb(0x9aa1ab)}, {0.55, rgb(0xc8ccd3)}, {1, rgb(0x7d848f)}}, 0, 0, 1, 1},
            .panel = {{{0, rgb(0xd5d9df)}, {0.5, rgb(0xb6bcc5)}, {1, rgb(0xcdd2d9)}}, 0, 0, 1, 0.3},
            .well = {{{0, rgb(0x3c434d)}, {1, rgb(0x2e343c)}}}, .well_opacity = 0.8,
            .well_shade = rgb(0x000000), .well_edge = rgb(0xf2f4f7),
            .shelf = {{{0, rgb(0xa4abb5)}, {1, rgb(0x959ca7)}}},
            .socket = rgb(0x3a4048), .socket_ring = rgb(0x9ad7ff),
            .frame_light = 0.7, .on_panel = brushed_metal, .on_wells = rivets,
        },
        {   // lagoon
            .rim = {{{0, rgb(0x5fe3d1)}, {1, rgb(0x139a9a)}}},
            .panel = {{{0, rgb(0x3cc9c1)}, {1, rgb(0x1a8fa5)}}},
            .well = {{{0, rgb(0x0f5f78)}, {1, rgb(0x0b4a66)}}}, .well_opacity = 0.75,
            .well_shade = rgb(0x032b3d), .well_edge = rgb(0x8ff0e6),
            .shelf = {{{0, rgb(0x177e94)}, {1, rgb(0x146f86)}}},
            .socket = rgb(0x0a4258), .socket_ring = rgb(0x9ff7ee),
            .frame_light = 0.5, .on_panel = waves,
        },
        {   // cosmic
            .rim = {{{0, rgb(0x6b4bd6)}, {0.5, rgb(0x2c2370)}, {1, rgb(0xd14fb0)}}, 0, 0, 1, 1},
            .panel = {{{0, rgb(0x2a1f6b)}, {0.6, rgb(0x1a1547)}, {1, rgb(0x2c1450)}}, 0, 0, 0.4, 1},
            .well = {{{0, rgb(0x0d0a26)}, {1, rgb(0x120d30)}}}, .well_opacity = 0.72,
            .well_shade = rgb(0x000000), .well_edge = rgb(0x7a5cff),
            .shelf = {{{0, rgb(0x151036)}, {1, rgb(0x120e2e)}}},
            .socket = rgb(0x07051a), .socket_ring = rgb(0xffd6ff),
            .frame_light = 0.4, .on_panel = nebula,
        },
        {   // solid gold: banded metallic gradients, light sweeping across, dark gold
            // wells so the chips still stand out
            .rim = {{{0, rgb(0xfff3b0)}, {0.2, rgb(0xf5c23c)}, {0.42, rgb(0xb87412)}, {0.6, rgb(0xffe07a)},
                     {0.8, rgb(0xc98618)}, {1, rgb(0xf9d55a)}}, 0, 0, 1, 1},
            .panel = {{{0, rgb(0xffe58a)}, {0.3, rgb(0xf2b935)}, {0.55, rgb(0xd99a22)}, {0.75, rgb(0xffd766)},
                       {1, rgb(0xd4921c)}}, 0, 0, 0.8, 1},
            .well = {{{0, rgb(0x8a4f00)}, {1, rgb(0x5c3000)}}}, .well_opacity = 0.55,
            .well_shade = rgb(0x2a1200), .well_edge = rgb(0xfff0a0),
            .shelf = {{{0, rgb(0xc0801a)}, {1, rgb(0xa86c10)}}},
            .socket = rgb(0x5c3300), .socket_ring = rgb(0xffe680),
            .frame_light = 0.9, .on_panel = gold_panel, .on_wells = gold_wells, .on_top = gold_glints,
        },
        {   // royal: violet velvet quilted in diamonds, a platinum frame, a jewel at
            // every corner
            .rim = {{{0, rgb(0xffffff)}, {0.25, rgb(0xc9ced8)}, {0.5, rgb(0x8a93a3)}, {0.7, rgb(0xeef1f6)},
                     {1, rgb(0x9aa3b2)}}, 0, 0, 1, 1},
            .panel = {.stops = {{0, rgb(0x7a2fb8)}, {0.7, rgb(0x4c1a80)}, {1, rgb(0x2f0c55)}}, .x1 = 0.5, .y1 = 0.4,
                      .radius = 0.8},
            .well = {{{0, rgb(0x1c0833)}, {1, rgb(0x14052a)}}}, .well_opacity = 0.85,
            .well_shade = rgb(0x000000), .well_edge = rgb(0xc9a3ff),
            .shelf = {{{0, rgb(0x3a1266)}, {1, rgb(0x320f5a)}}},
            .socket = rgb(0x180530), .socket_ring = rgb(0xffd84a),
            .frame_light = 0.8, .on_panel = quilt, .on_wells = velvet_wells, .on_top = jewels,
        },
    }};
    return kLooks;
}

}  // namespace

std::string board_default() { return paint_board(looks()[0]); }

std::string board(int frame) { return paint_board(looks()[1 + std::clamp(frame, 0, kBoardFrames - 1)]); }

}  // namespace art::paint
