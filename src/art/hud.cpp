// The HUD: the bar with its two number panels, the coin counter, the options button,
// the clock and the three power-up buttons. The game draws the changing numbers
// over these in white.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"
#include "platform/geometry.hpp"

namespace art {
namespace {

using namespace draw;

// The bar wears the mode's colour.
constexpr std::array kBarColours{kIndigo, kCoral};

}  // namespace

Rgb hud_bar_colour(int frame) { return kBarColours[std::clamp(frame, 0, 1)]; }

namespace paint {
namespace {

// Label of a number panel, with a small mark before it.
void panel(Doc& d, double cx, std::string_view label, std::string_view mark, Rgb bar) {
    Rgb deep = darken(bar, 0.3);
    d.put(rect(cx - 102, 78, 204, 64, 32, css(lighten(bar, 0.25)), "opacity='0.8'"));
    d.put(rect(cx - 102, 76, 204, 64, 32, css(deep)));
    d.put(rect(cx - 102, 76, 204, 64, 32, d.linear({{0, kBlack, 0.25}, {0.3, kBlack, 0}})));
    d.put(text(cx + 12, 56, 21, "#ffffff", label, "letter-spacing='2' opacity='0.92'"));
    d.put("<g transform='translate(", cx - 32 - label.size() * 3.0, " 56)' fill='#ffffff' opacity='0.92'>", mark, "</g>");
}

constexpr std::string_view kStarMark = "<path d='M0 -10L2.9 -4 9.5 -3.1 4.7 1.5 5.9 8.1 0 5 -5.9 8.1 -4.7 1.5 -9.5 -3.1 -2.9 -4Z'/>";
constexpr std::string_view kMovesMark =
    "<path d='M-9 -3H4V-8L10 -1.5 4 5V0H-9Z'/><path d='M9 3H-4V8L-10 1.5 -4 -5V0H9Z' opacity='0.6'/>";
constexpr std::string_view kCrownMark = "<path d='M-10 7L-11 -6 -5 -1 0 -9 5 -1 11 -6 10 7Z'/>";

}  // namespace

std::string hud_bar(int frame) {
    Rgb bar = hud_bar_colour(frame);
    Doc d(kDesignW, 150);
    d.put(rect(0, 0, kDesignW, 150, 0, css(bar)));
    // Soft light circles in the bar's own colour, kept clear of the two edges the game
    // extends with the flat colour.
    d.put("<g opacity='0.12'>", circle(330, -30, 90, "#ffffff"), circle(588, 172, 44, "#ffffff"),
          circle(62, 168, 40, "#ffffff"), "</g>");
    panel(d, 180, "SCORE", kStarMark, bar);
    panel(d, 460, frame == 1 ? "BEST" : "MOVES", frame == 1 ? kCrownMark : kMovesMark, bar);
    return d.finish();
}

// Clear of the screen's edge and of the SCORE label below it; the count is drawn at
// (55, 24) from its top-left corner.
std::string coin_counter() {
    Doc d(120, 72);
    d.put(rect(24, 9, 88, 36, 18, "#000000", "opacity='0.18'"));
    d.put(rect(24, 6, 88, 36, 18, css(kControl)));
    d.put(rect(24.75, 6.75, 86.5, 34.5, 17.25, "none", "stroke='#ffffff' stroke-opacity='0.18' stroke-width='1.5'"));
    coin(d, 30, 24, 16);
    return d.finish();
}

std::string options_button() {
    Doc d(72, 72);
    d.put(circle(36, 38, 27, "#000000", "opacity='0.18'"));
    d.put(circle(36, 35, 27, css(kControl)));
    d.put(circle(36, 35, 26.25, "none", "stroke='#ffffff' stroke-opacity='0.18' stroke-width='1.5'"));
    // Gear: eight teeth round a ring.
    std::string teeth;
    for (int i = 0; i < 8; ++i)
        teeth += rect(32, 14, 8, 10, 2, "#ffffff", cat("transform='rotate(", i * 45, " 36 35)'"));
    d.put(teeth, circle(36, 35, 14, "#ffffff"), circle(36, 35, 6, css(kControl)));
    return d.finish();
}

// The stopwatch on a plate that also lies behind the seconds, so both read on any
// background: frame 0 a light plate for dark digits, frame 1 a deep one for white digits.
std::string clock(int frame) {
    Doc d(170, 64);
    const bool dark = frame == 1;
    d.put(rect(14, 12, 142, 48, 24, "#000000", "opacity='0.12'"));
    d.put(rect(14, 10, 142, 48, 24, dark ? css(rgb(0x2a2550)) : "#ffffff", "opacity='0.9'"));
    d.put(circle(32, 36, 29, dark ? css(rgb(0x2a2550)) : "#ffffff"));
    d.put(rect(27, 3, 10, 8, 3, css(darken(kCoral, 0.15))));
    d.put(rect(24, 1, 16, 5, 2.5, css(kCoral)));
    d.put(rect(46, 9, 8, 6, 2.5, css(darken(kCoral, 0.15)), "transform='rotate(45 50 12)'"));
    d.put(circle(32, 37, 26, css(darken(kCoral, 0.25))));
    d.put(circle(32, 35.5, 26, d.linear({{0, lighten(kCoral, 0.2)}, {1, kCoral}})));
    d.put(circle(32, 36, 20, "#ffffff"));
    d.put(circle(32, 36, 20, d.linear({{0, kBlack, 0.12}, {0.3, kBlack, 0}})));
    for (int i = 0; i < 12; ++i)
        d.put(rect(31, 18, 2, i % 3 == 0 ? 5 : 3, 1, "#4a3f8f", cat("transform='rotate(", i * 30, " 32 36)'")));
    d.put(path("M32 36L41 25", "none", "stroke='#ff6f4f' stroke-width='3.5' stroke-linecap='round'"));
    d.put(circle(32, 36, 3.5, "#4a3f8f"));
    d.put(ellipse(22, 22, 7, 3.5, "#ffffff", "opacity='0.5' transform='rotate(-40 22 22)'"));
    return d.finish();
}

namespace {

std::string snowflake() {
    std::string arms;
    for (int i = 0; i < 6; ++i)
        arms += cat("<g transform='rotate(", i * 60, " 38 36)'>",
                    "<path d='M38 36V14M38 20L32 15M38 20L44 15M38 27L33 23M38 27L43 23' "
                    "fill='none' stroke='#ffffff' stroke-width='4.2' stroke-linecap='round'/></g>");
    return arms + circle(38, 36, 4.5, "#ffffff");
}

std::string lightning() {
    // The "+5" sits top left, clear of the stock badge on the lower right corner.
    return path("M44 11L26 40H38L33 62L54 31H42L48 11Z", "#ffffff",
                "stroke='#ffffff' stroke-width='2' stroke-linejoin='round'") +
           text(19, 20, 17, "#ffffff", "+5", "stroke='#2356d6' stroke-width='3.5' paint-order='stroke'");
}

std::string bomb() {
    return path("M45 22C49 16 54 15 58 17", "none",
                "stroke='#ffffff' stroke-width='3.2' stroke-linecap='round'") +
           rect(38, 19, 12, 9, 2.5, "#ffffff", "transform='rotate(40 44 23.5)'") +
           circle(35, 42, 18, "#ffffff") +
           path(star_d(60, 15, 8, 3, 5, 10), "#ffe14d") +
           ellipse(28, 35, 6, 4, "#2fb85c", "opacity='0.35' transform='rotate(-35 28 35)'");
}

}  // namespace

std::string power_up(PowerUp kind, bool flash) {
    struct Look { Rgb face; std::string icon; };
    Look look = kind == PowerUp::freezer   ? Look{rgb(0x22c3ee), snowflake()}
                : kind == PowerUp::booster ? Look{kBlue, lightning()}
                                           : Look{rgb(0x34c46a), bomb()};
    Rgb face = flash ? lighten(look.face, 0.3) : look.face;
    Doc d(76, 76);
    if (flash)
        d.put(rect(3, 3, 70, 70, 22, "none",
                   cat("stroke='#ffffff' stroke-width='6' filter='", d.blur(2.5), "'")));
    d.put(rect(5, 8, 66, 64, 20, "#000000", "opacity='0.15'"));
    d.put(rect(5, 5, 66, 66, 20, css(darken(look.face, 0.28))));
    d.put(rect(5, 4, 66, 61, 20, d.linear({{0, lighten(face, 0.25)}, {1, face}})));
    d.put(rect(9, 7, 58, 26, 14, d.linear({{0, kWhite, 0.4}, {1, kWhite, 0}})));
    d.put("<g>", look.icon, "</g>");
    if (flash) {
        d.put(rect(6.5, 5.5, 63, 58, 18.5, "none", "stroke='#ffffff' stroke-width='3'"));
        for (auto [x, y, r] : {std::array<double, 3>{12, 12, 6}, {64, 58, 5}})
            d.put(path(star_d(x, y, r, r * 0.28, 4), "#ffffff"));
    }
    return d.finish();
}

namespace {
// The face of a power-up button, which its overlay and freeze bar cover exactly.
constexpr double kFaceX = 5, kFaceY = 4, kFaceW = 66, kFaceH = 67, kFaceR = 20;
constexpr std::array kOverlayColours{rgb(0x00e5ff), rgb(0x286eff), rgb(0x28c850)};
}  // namespace

std::string power_up_overlay(int frame) {
    Doc d(76, 76);
    d.put(rect(kFaceX, kFaceY, kFaceW, kFaceH, kFaceR, css(kOverlayColours[std::clamp(frame, 0, 2)])));
    return d.finish();
}

// Frame k fills the Freezer's face from its left edge to (k + 1) / kFreezeBarFrames of
// its width, within its rounded corners.
std::string freeze_bar(int frame) {
    Doc d(76, 76);
    const double w = kFaceW * (frame + 1) / kFreezeBarFrames;
    std::string face = d.clip(rect(kFaceX, kFaceY, kFaceW, kFaceH, kFaceR, "#000"));
    // Pale frost with a bright edge, so it shows on the Freezer's own cyan as it recedes.
    d.put("<g clip-path='", face, "'>", rect(kFaceX, kFaceY, w, kFaceH, 0, css(rgb(0xb8f6ff))),
          rect(kFaceX + w - 3, kFaceY, 3, kFaceH, 0, "#ffffff"), "</g>");
    return d.finish();
}

// A pill wide enough for 1, 2 or 3 digits: frames 0..2 white for dark digits, 3..5 deep
// indigo for white digits. Centred on its origin.
// The ring round an armed Popper: a glowing outline just outside the button.
std::string armed_ring() {
    Doc d(92, 92);
    d.put(rect(6, 6, 80, 80, 26, "none", cat("stroke='", kOverlayColours[2], "' stroke-width='6' filter='", d.blur(2.5), "'")));
    d.put(rect(7, 7, 78, 78, 25, "none", "stroke='#ffffff' stroke-width='4'"));
    d.put(rect(7, 7, 78, 78, 25, "none", cat("stroke='", kOverlayColours[2], "' stroke-width='1.5'")));
    return d.finish();
}

std::string stock_badge(int frame) {
    Doc d(64, 36);
    const bool dark = frame >= 3;
    const double w = std::array{32.0, 44.0, 58.0}[frame % 3];
    const double x = 32 - w / 2;
    d.put(rect(x, 3, w, 32, 16, "#000000", "opacity='0.22'"));
    d.put(rect(x, 1, w, 32, 16, dark ? css(kControl) : "#ffffff",
               cat("stroke='", dark ? "#ffffff" : "#464545", "' stroke-opacity='0.35' stroke-width='1.5'")));
    return d.finish();
}

}  // namespace paint
}  // namespace art

