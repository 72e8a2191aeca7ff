// The boards: a framed panel holding the six column wells, with a shelf below the
// floor where the hint marks an empty column. The panel starts just above the wells,
// so the band where a lifted chip hovers stays open; the looks differ in materials.
#include <array>
#include <string>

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

struct BoardLook {
    std::string rim;        // fill of the outer frame
    std::string panel;      // fill of the panel inside the frame
    std::string well;       // fill of a column well, laid over the panel
    double well_opacity;    // how much of the panel's material shows through a well
    Rgb well_shade;         // colour of the shadow inside the top of a well
    Rgb well_edge;          // the lit lower lip of a well
    std::string shelf;      // fill of the shelf under the floor
    Rgb socket;             // the hint sockets on the shelf
    Rgb socket_ring;
};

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

struct Board {
    Doc doc{600, 880};
    std::string panel_clip;
};

// Frame, panel, shelf and sockets; the wells come after any texture.
void frame_and_panel(Board& b, const BoardLook& look) {
    Doc& d = b.doc;
    // A soft drop shadow from stacked translucent outlines: a blur filter over the whole
    // board costs more to rasterise than the rest of the board together.
    for (int k = 5; k >= 1; --k)
        d.put(rect(kPanelX - k * 2 + 2, kPanelY + 6 + k, kPanelW + k * 4 - 4, kPanelH + k * 2, kPanelR + k * 2,
                   "#000000", cat("fill-opacity='", 0.06, "'")));
    d.put(rect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelR, look.rim));
    b.panel_clip = d.clip(rect(kPanelX + kRim, kPanelY + kRim, kPanelW - 2 * kRim,
                               kPanelH - 2 * kRim, kPanelR - kRim, "#000"));
    d.put(rect(kPanelX + kRim, kPanelY + kRim, kPanelW - 2 * kRim, kPanelH - 2 * kRim,
               kPanelR - kRim, look.panel));
}

void wells_and_shelf(Board& b, const BoardLook& look) {
    Doc& d = b.doc;
    std::string shade = d.linear({{0, look.well_shade, 0.55}, {0.06, look.well_shade, 0.2},
                                  {0.2, look.well_shade, 0}});
    std::string side = d.linear({{0, look.well_shade, 0.3}, {0.12, look.well_shade, 0},
                                 {0.88, look.well_shade, 0}, {1, look.well_shade, 0.3}}, 0, 0, 1, 0);
    for (int k = 0; k < kColumns; ++k) {
        double x = column_x(k) - 1, w = 82;
        d.put(rect(x, kWellY + 1.5, w, kWellH, kWellR, css(look.well_edge), "opacity='0.6'"));
        d.put(rect(x, kWellY, w, kWellH, kWellR, look.well,
                   cat("fill-opacity='", look.well_opacity, "'")));
        d.put(rect(x, kWellY, w, kWellH, kWellR, shade));
        d.put(rect(x, kWellY, w, kWellH, kWellR, side));
    }
    d.put(rect(kPanelX + 16, kShelfY, kPanelW - 32, kShelfH, 22, css(look.well_edge), "opacity='0.6'"));
    d.put(rect(kPanelX + 16, kShelfY - 1.5, kPanelW - 32, kShelfH, 22, look.shelf));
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

// ---- the looks ---------------------------------------------------------------------

std::string default_board() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0x8c83ff)}, {1, rgb(0x5a4bd6)}}),
        d.linear({{0, rgb(0x7b70f7)}, {1, rgb(0x6253e3)}}),
        d.linear({{0, rgb(0x4a3db8)}, {1, rgb(0x3d31a3)}}), 0.88,
        rgb(0x1b1160), rgb(0x9d95ff),
        d.linear({{0, rgb(0x5649c9)}, {1, rgb(0x4b3fba)}}),
        rgb(0x3a2f9e), rgb(0xb8b2ff)};
    frame_and_panel(b, look);
    // A few soft circles give the panel some life without competing with the chips.
    d.put("<g clip-path='", b.panel_clip, "' opacity='0.08'>", circle(80, 160, 120, "#ffffff"),
          circle(540, 640, 160, "#ffffff"), circle(300, 900, 120, "#ffffff"), "</g>");
    wells_and_shelf(b, look);
    frame_light(b, 0.5);
    return d.finish();
}

std::string wood() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0x9a5b2e)}, {1, rgb(0x6e3b1c)}}),
        d.linear({{0, rgb(0xd49a5c)}, {1, rgb(0xbf7f43)}}, 0, 0, 1, 0),
        d.linear({{0, rgb(0x6a3f22)}, {1, rgb(0x5a331a)}}), 0.62,
        rgb(0x2a1408), rgb(0xe6b27a),
        d.linear({{0, rgb(0x8c552b)}, {1, rgb(0x7a4824)}}),
        rgb(0x4e2c15), rgb(0xf0c48a)};
    frame_and_panel(b, look);
    d.put(streaks({70, true, 14, 1, 4, 0.05, 0.25, rgb(0x5a2e12), 7}, b.panel_clip));
    d.put(streaks({14, true, 40, 4, 10, 0.05, 0.12, rgb(0xffe0b0), 3}, b.panel_clip));
    wells_and_shelf(b, look);
    frame_light(b, 0.35);
    return d.finish();
}

std::string marble() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0xd9d4cc)}, {1, rgb(0xb8b1a6)}}),
        d.linear({{0, rgb(0xfbfaf7)}, {1, rgb(0xece8e1)}}, 0, 0, 1, 1),
        d.linear({{0, rgb(0x3a404b)}, {1, rgb(0x2b3039)}}), 0.72,
        rgb(0x10141a), rgb(0xffffff),
        d.linear({{0, rgb(0xdcd6cc)}, {1, rgb(0xcfc8bd)}}),
        rgb(0x8a8378), rgb(0xffffff)};
    frame_and_panel(b, look);
    d.put(streaks({9, false, 520, 1, 3, 0.18, 0.42, rgb(0x8b8f99), 11}, b.panel_clip));
    d.put(streaks({6, false, 420, 1, 2, 0.2, 0.35, rgb(0xc9a86a), 29}, b.panel_clip));
    wells_and_shelf(b, look);
    frame_light(b, 0.6);
    return d.finish();
}

std::string dark_slate() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0x4a5261)}, {1, rgb(0x2b313b)}}),
        d.linear({{0, rgb(0x363d49)}, {1, rgb(0x2a3039)}}),
        d.linear({{0, rgb(0x1c2027)}, {1, rgb(0x171a20)}}), 0.85,
        rgb(0x000000), rgb(0x5b6575),
        d.linear({{0, rgb(0x262b33)}, {1, rgb(0x20242b)}}),
        rgb(0x14171c), rgb(0x7fd3ff)};
    frame_and_panel(b, look);
    d.put(speckle(500, rgb(0xffffff), 0.12, 5, b.panel_clip));
    wells_and_shelf(b, look);
    frame_light(b, 0.25);
    return d.finish();
}

std::string pastel() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0xffc2dc)}, {1, rgb(0xb9d8ff)}}, 0, 0, 1, 1),
        d.linear({{0, rgb(0xffe3ef)}, {0.5, rgb(0xf1e6ff)}, {1, rgb(0xd9f1ff)}}, 0, 0, 1, 1),
        d.linear({{0, rgb(0xb7a6ee)}, {1, rgb(0x9f90e0)}}), 0.8,
        rgb(0x5a3f9e), rgb(0xffffff),
        d.linear({{0, rgb(0xe9d8fb)}, {1, rgb(0xdccbf5)}}),
        rgb(0xb5a2ea), rgb(0xffffff)};
    frame_and_panel(b, look);
    std::string dots;
    Scatter s(4);
    for (int i = 0; i < 40; ++i) {
        const char* colours[] = {"#ff9ccc", "#9cd3ff", "#ffe08a", "#a8efc4"};
        dots += circle(s.range(20, 580), s.range(100, 860), s.range(4, 10), colours[i % 4]);
    }
    d.put("<g clip-path='", b.panel_clip, "' opacity='0.55'>", dots, "</g>");
    wells_and_shelf(b, look);
    frame_light(b, 0.8);
    return d.finish();
}

std::string metal() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0xe6e9ee)}, {0.45, rgb(0x9aa1ab)}, {0.55, rgb(0xc8ccd3)}, {1, rgb(0x7d848f)}}, 0, 0, 1, 1),
        d.linear({{0, rgb(0xd5d9df)}, {0.5, rgb(0xb6bcc5)}, {1, rgb(0xcdd2d9)}}, 0, 0, 1, 0.3),
        d.linear({{0, rgb(0x3c434d)}, {1, rgb(0x2e343c)}}), 0.8,
        rgb(0x000000), rgb(0xf2f4f7),
        d.linear({{0, rgb(0xa4abb5)}, {1, rgb(0x959ca7)}}),
        rgb(0x3a4048), rgb(0x9ad7ff)};
    frame_and_panel(b, look);
    d.put(streaks({160, false, 1.5, 0.5, 1.5, 0.04, 0.16, rgb(0xffffff), 9}, b.panel_clip));
    d.put(streaks({90, false, 1.5, 0.5, 1.2, 0.04, 0.14, rgb(0x5a616b), 13}, b.panel_clip));
    wells_and_shelf(b, look);
    for (double x : {22.0, 578.0})
        for (double y : {104.0, 856.0}) {
            d.put(circle(x, y, 6, d.radial({{0, rgb(0xffffff)}, {1, rgb(0x7d848f)}}, 0.35, 0.35, 0.7)));
            d.put(circle(x, y, 6, "none", "stroke='#5a616b' stroke-width='1'"));
        }
    frame_light(b, 0.7);
    return d.finish();
}

std::string lagoon() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0x5fe3d1)}, {1, rgb(0x139a9a)}}),
        d.linear({{0, rgb(0x3cc9c1)}, {1, rgb(0x1a8fa5)}}),
        d.linear({{0, rgb(0x0f5f78)}, {1, rgb(0x0b4a66)}}), 0.75,
        rgb(0x032b3d), rgb(0x8ff0e6),
        d.linear({{0, rgb(0x177e94)}, {1, rgb(0x146f86)}}),
        rgb(0x0a4258), rgb(0x9ff7ee)};
    frame_and_panel(b, look);
    std::string waves;
    for (int i = 0; i < 12; ++i) {
        double y = 120 + i * 66;
        waves += path(cat("M0 ", y, " C100 ", y - 18, " 200 ", y + 18, " 300 ", y, " S500 ", y - 18,
                          " 600 ", y),
                      "none", "stroke='#ffffff' stroke-width='6' stroke-linecap='round'");
    }
    d.put("<g clip-path='", b.panel_clip, "' opacity='0.1'>", waves, "</g>");
    wells_and_shelf(b, look);
    frame_light(b, 0.5);
    return d.finish();
}

std::string cosmic() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0x6b4bd6)}, {0.5, rgb(0x2c2370)}, {1, rgb(0xd14fb0)}}, 0, 0, 1, 1),
        d.linear({{0, rgb(0x2a1f6b)}, {0.6, rgb(0x1a1547)}, {1, rgb(0x2c1450)}}, 0, 0, 0.4, 1),
        d.linear({{0, rgb(0x0d0a26)}, {1, rgb(0x120d30)}}), 0.72,
        rgb(0x000000), rgb(0x7a5cff),
        d.linear({{0, rgb(0x151036)}, {1, rgb(0x120e2e)}}),
        rgb(0x07051a), rgb(0xffd6ff)};
    frame_and_panel(b, look);
    d.put("<g clip-path='", b.panel_clip, "'>",
          circle(140, 300, 260, d.radial({{0, rgb(0xd14fb0), 0.35}, {1, rgb(0xd14fb0), 0}})),
          circle(480, 700, 300, d.radial({{0, rgb(0x3d7bff), 0.3}, {1, rgb(0x3d7bff), 0}})), "</g>");
    std::string stars;
    Scatter s(17);
    for (int i = 0; i < 90; ++i)
        stars += circle(s.range(14, 586), s.range(96, 866), s.range(0.6, 2.0), "#ffffff",
                        cat("fill-opacity='", s.range(0.4, 1.0), "'"));
    d.put("<g clip-path='", b.panel_clip, "'>", stars, "</g>");
    wells_and_shelf(b, look);
    frame_light(b, 0.4);
    return d.finish();
}

// Solid gold: banded metallic gradients on frame and panel, light sweeping across,
// dark gold wells so the chips still stand out.
std::string gold() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0xfff3b0)}, {0.2, rgb(0xf5c23c)}, {0.42, rgb(0xb87412)}, {0.6, rgb(0xffe07a)},
                  {0.8, rgb(0xc98618)}, {1, rgb(0xf9d55a)}}, 0, 0, 1, 1),
        d.linear({{0, rgb(0xffe58a)}, {0.3, rgb(0xf2b935)}, {0.55, rgb(0xd99a22)}, {0.75, rgb(0xffd766)},
                  {1, rgb(0xd4921c)}}, 0, 0, 0.8, 1),
        d.linear({{0, rgb(0x8a4f00)}, {1, rgb(0x5c3000)}}), 0.55,
        rgb(0x2a1200), rgb(0xfff0a0),
        d.linear({{0, rgb(0xc0801a)}, {1, rgb(0xa86c10)}}),
        rgb(0x5c3300), rgb(0xffe680)};
    frame_and_panel(b, look);
    d.put(streaks({110, false, 2, 0.5, 1.5, 0.05, 0.2, rgb(0xfff6cc), 21}, b.panel_clip));
    // Light sweeping across: slanted bands from the foot to the top of the panel.
    auto gleams = [&](double opacity) {
        std::string out;
        for (auto [x, w] : {std::array<double, 2>{-380, 90}, {-160, 36}, {140, 60}})
            out += path(cat("M", x, " 874L", x + w, " 874L", x + w + 520, " 86L", x + 520, " 86Z"),
                        d.linear({{0, kWhite, 0}, {0.5, kWhite, 0.5}, {1, kWhite, 0}}, 0, 0, 1, 0));
        return cat("<g clip-path='", b.panel_clip, "' opacity='", opacity, "'>", out, "</g>");
    };
    d.put(gleams(1.0));
    wells_and_shelf(b, look);
    for (int k = 0; k < kColumns; ++k)
        d.put(rect(column_x(k) - 1, kWellY, 82, kWellH, kWellR, "none",
                   "stroke='#ffe27a' stroke-width='2' stroke-opacity='0.8'"));
    // The same light runs on over the wells, fainter, so the whole board gleams.
    d.put(gleams(0.4));
    frame_light(b, 0.9);
    for (auto [x, y, r] : {std::array<double, 3>{40, 104, 16}, {560, 120, 10}, {572, 846, 14}, {30, 820, 9}})
        d.put(path(star_d(x, y, r, r * 0.22, 4), "#ffffff", "opacity='0.95'"));
    return d.finish();
}

// The royal board: violet velvet quilted in diamonds, a platinum frame and a jewel at
// every corner.
std::string royal() {
    Board b;
    Doc& d = b.doc;
    BoardLook look{
        d.linear({{0, rgb(0xffffff)}, {0.25, rgb(0xc9ced8)}, {0.5, rgb(0x8a93a3)}, {0.7, rgb(0xeef1f6)},
                  {1, rgb(0x9aa3b2)}}, 0, 0, 1, 1),
        d.radial({{0, rgb(0x7a2fb8)}, {0.7, rgb(0x4c1a80)}, {1, rgb(0x2f0c55)}}, 0.5, 0.4, 0.8),
        d.linear({{0, rgb(0x1c0833)}, {1, rgb(0x14052a)}}), 0.85,
        rgb(0x000000), rgb(0xc9a3ff),
        d.linear({{0, rgb(0x3a1266)}, {1, rgb(0x320f5a)}}),
        rgb(0x180530), rgb(0xffd84a)};
    frame_and_panel(b, look);
    std::string quilt;
    for (int i = -12; i < 20; ++i) {
        double x = i * 48.0;
        quilt += path(cat("M", x, " 80L", x + 800, " 880"), "none", "stroke='#ffffff' stroke-width='1.5'");
        quilt += path(cat("M", x + 800, " 80L", x, " 880"), "none", "stroke='#ffffff' stroke-width='1.5'");
    }
    d.put("<g clip-path='", b.panel_clip, "' opacity='0.1'>", quilt, "</g>");
    wells_and_shelf(b, look);
    for (int k = 0; k < kColumns; ++k)
        d.put(rect(column_x(k) - 1, kWellY, 82, kWellH, kWellR, "none",
                   "stroke='#d9c2ff' stroke-width='1.5' stroke-opacity='0.45'"));
    frame_light(b, 0.8);
    Rgb jewels[] = {rgb(0xe0245e), rgb(0x2f6df0), rgb(0x20b26b), rgb(0xf5c542)};
    int j = 0;
    for (double y : {98.0, 862.0})
        for (double x : {16.0, 584.0}) {
            Rgb c = jewels[j++];
            d.put(path(star_d(x, y, 12, 12 * 0.75, 4, 45), css(darken(c, 0.3))));
            d.put(path(star_d(x, y, 10, 10 * 0.7, 4, 45), d.linear({{0, lighten(c, 0.5)}, {1, c}}, 0, 0, 1, 1)));
            d.put(circle(x - 3, y - 3, 2.2, "#ffffff", "opacity='0.9'"));
        }
    return d.finish();
}

}  // namespace

std::string board_default() { return default_board(); }

std::string board(int frame) {
    switch (frame) {
        case 0: return wood();
        case 1: return marble();
        case 2: return dark_slate();
        case 3: return pastel();
        case 4: return metal();
        case 5: return lagoon();
        case 6: return cosmic();
        case 7: return gold();
        default: return royal();
    }
}

}  // namespace art::paint
