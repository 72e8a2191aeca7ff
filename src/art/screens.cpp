// The screens around a game: the splash logos, the title's name and buttons, the
// corner buttons (back arrow, sound toggle) and the options list. Flat, bright shapes in
// the HUD's indigo and coral, with the chips' warm pastels for the game's name.
#include <array>
#include <string>
#include <string_view>

#include "art/controls.hpp"
#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"
#include "platform/geometry.hpp"

namespace art::paint {
namespace {

using namespace draw;

// A few faces of the default chip set, for the tiles of the game's name.
// The first chip set's 4 to 64, with its inks: deep brown on the light faces, white on
// the violet, so each letter reads as the chips' numbers do.
constexpr std::array<std::uint32_t, 5> kTileFaces{0xffd56a, 0xffaa55, 0xff8066, 0xff6f9a, 0x8a4fd6};

// A stack that could happen on the board: the bigger value under the smaller.
void chip_stack(Doc& d, double cx, double bottom, double w) {
    const double h = w * 0.82;
    tile(d, cx - w / 2, bottom - h, w, h, rgb(0x8a4fd6), "64", w * 0.42);
    tile(d, cx - w / 2, bottom - 2 * h - 6, w, h, rgb(0xff8066), "16", w * 0.42, kChipInk);
    tile(d, cx - w / 2, bottom - 3 * h - 12, w, h, rgb(0xffd56a), "4", w * 0.46, kChipInk);
}

}  // namespace

std::string splash_logo() {
    Doc d(420, 380);
    d.put(ellipse(210, 270, 110, 14, "#000000", "opacity='0.18'"));
    chip_stack(d, 210, 262, 96);
    d.put(text(210, 322, 66, "#ffffff", "STACKWELL", "letter-spacing='1'"));
    d.put(text(210, 366, 22, "#ffffff", "MERGE  \u00b7  STACK  \u00b7  2048", "letter-spacing='3' opacity='0.8'"));
    return d.finish();
}

// Two companion marks: the team's badge and the puzzle's own seal.
std::string splash_mark(int frame) {
    Doc d(150, 150);
    d.put(circle(75, 75, 66, "#ffffff", "opacity='0.14'"));
    d.put(circle(75, 75, 66, "none", "stroke='#ffffff' stroke-width='3' opacity='0.7'"));
    if (frame == 0) {
        d.put(text(75, 66, 44, "#ffffff", "SW"));
        d.put(text(75, 104, 15, "#ffffff", "STUDIO", "letter-spacing='3'"));
    } else {
        tile(d, 49, 38, 52, 46, rgb(0xff6f7d), "2048", 15);
        d.put(text(75, 108, 15, "#ffffff", "PUZZLE", "letter-spacing='3'"));
    }
    return d.finish();
}

// What slides past between the title and a game: chips tumbling down a well, faint, so
// that the slide reads as one fall on any background. It tiles vertically and sideways.
std::string slide_backdrop() {
    Doc d(kDesignW, kDesignH);
    struct Tumble { double x, y, size, angle; int face; const char* label; };
    static constexpr Tumble kChips[] = {
        {70, 60, 96, -12, 0, "4"},    {420, 150, 80, 9, 3, "32"},  {250, 330, 110, 4, 1, "8"},
        {520, 440, 90, -8, 4, "64"},  {40, 560, 84, 14, 2, "16"},  {330, 650, 96, -5, 0, "2"},
        {170, 830, 88, 10, 3, "128"}, {480, 900, 104, -14, 1, "8"}, {300, 1010, 80, 6, 2, "16"},
    };
    d.put("<g opacity='0.3'>");
    for (const Tumble& c : kChips) {
        d.put(cat("<g transform='rotate(", c.angle, " ", c.x + c.size / 2, " ", c.y + c.size / 2, ")'>"));
        tile(d, c.x, c.y, c.size, c.size * 1.1, rgb(kTileFaces[c.face]), c.label, c.size * 0.42,
             c.face < 4 ? kChipInk : kWhite);
        d.put("</g>");
    }
    d.put("</g>");
    return d.finish();
}

std::string title_logo() {
    Doc d(580, 300);
    // STACK on five chip tiles, each a little higher than the last, over a big WELL.
    constexpr std::string_view kLetters[5] = {"S", "T", "A", "C", "K"};
    for (int i = 0; i < 5; ++i)
        tile(d, 22 + i * 110, 28 - i * 4 + (i % 2) * 8, 96, 100, rgb(kTileFaces[i]), kLetters[i], 64,
             i < 4 ? kChipInk : kWhite);
    d.put(text(290, 214, 120, css(darken(kIndigo, 0.35)), "WELL", "letter-spacing='6'"));
    d.put(text(290, 207, 120, css(kIndigo), "WELL", "letter-spacing='6'"));
    d.put(text(290, 207, 120, "#ffffff", "WELL", "letter-spacing='6' opacity='0.12'"));
    return d.finish();  // the tagline under it is drawn as text, in the look's colours
}

std::string play_button(int frame) {
    constexpr double kW = 460, kH = 136;
    Doc d(kW, kH);
    const bool timer = frame == 1;
    pill(d, kW, kH, timer ? kCoral : kIndigo);
    const double cy = pill_middle(kH);
    // The mode's mark in a light disc: a small legal stack, or a stopwatch.
    d.put(circle(78, cy, 40, "#ffffff", "opacity='0.22'"));
    if (timer) {
        d.put(rect(72, cy - 36, 12, 8, 3, "#ffffff"));
        d.put(circle(78, cy + 3, 25, "#ffffff"));
        d.put(circle(78, cy + 3, 19, css(kCoral)));
        d.put(path(cat("M78 ", cy + 3, "L78 ", cy - 10), "none", "stroke='#ffffff' stroke-width='5' stroke-linecap='round'"));
        d.put(path(cat("M78 ", cy + 3, "L88 ", cy + 8), "none", "stroke='#ffffff' stroke-width='5' stroke-linecap='round'"));
    } else {
        d.put(rect(60, cy + 2, 36, 22, 6, "#ffffff"));
        d.put(rect(63, cy - 20, 30, 18, 5, "#ffffff", "opacity='0.85'"));
        d.put(rect(66, cy - 36, 24, 13, 4, "#ffffff", "opacity='0.7'"));
    }
    d.put(text(270, cy, 58, "#ffffff", timer ? "TIMER" : "CLASSIC", "letter-spacing='2'"));
    return d.finish();
}

std::string daily_button() {
    constexpr double kW = 400, kH = 76;
    Doc d(kW, kH);
    pill(d, kW, kH, kGold);
    const double cy = pill_middle(kH);
    // A calendar leaf: its binding, its page and the day's mark.
    d.put(rect(28, cy - 20, 40, 40, 7, "#ffffff"));
    d.put(rect(28, cy - 20, 40, 12, 5, css(kCoral)));
    d.put(rect(38, cy - 25, 5, 10, 2, css(kGoldInk)));
    d.put(rect(53, cy - 25, 5, 10, 2, css(kGoldInk)));
    d.put(rect(40, cy - 2, 16, 14, 3, css(kGoldDeep)));
    return d.finish();
}

// The title's small tags: 0 and 1 "CONTINUE" on the classic and the timer button of a
// mode whose game waits, 2 "CLASSIC" and 3 "TIMER" over the best score of that mode.
std::string title_tag(int frame) {
    constexpr double kW = 150, kH = 40;
    Doc d(kW, kH);
    const Rgb mode = frame % 2 == 1 ? kCoral : kIndigo;
    const bool on_button = frame < 2;
    d.put(rect(1, 3, kW - 2, kH - 4, (kH - 4) / 2, css(darken(mode, 0.3))));
    d.put(rect(1, 1, kW - 2, kH - 4, (kH - 4) / 2, on_button ? "#ffffff" : css(mode)));
    d.put(text(kW / 2, kH / 2 - 1, 19, on_button ? css(mode) : "#ffffff",
               on_button ? "CONTINUE" : frame == 2 ? "CLASSIC" : "TIMER", "letter-spacing='1.5'"));
    return d.finish();
}

// The title's round buttons: 0 shop (a bag with a coin), 1 leaderboards (a podium),
// 2 achievements (a trophy).
std::string round_button(int frame) {
    Doc d(120, 120);
    constexpr std::array kColours{kGreen, rgb(0xffb020), rgb(0xa65be8)};
    disc(d, 60, 56, 52, kColours[frame]);
    if (frame == 0) {
        // A shopping bag: a wide body narrowing to its top, two thin handles, a coin.
        d.put(path("M48 44Q48 28 60 28Q72 28 72 44", "none", "stroke='#ffffff' stroke-width='4.5' stroke-linecap='round'"));
        d.put(path("M36 40H84L88 82Q88 86 84 86H36Q32 86 32 82Z", "#ffffff"));
        d.put(circle(48, 48, 3, css(kColours[0])), circle(72, 48, 3, css(kColours[0])));
        d.put(circle(60, 67, 11, "#ffc21f"));
        d.put(path(star_d(60, 67.5, 6.5, 2.8, 5), "#ffffff"));
    } else if (frame == 1) {
        d.put(rect(33, 58, 18, 24, 3, "#ffffff", "opacity='0.85'"));
        d.put(rect(51, 40, 18, 42, 3, "#ffffff"));
        d.put(rect(69, 50, 18, 32, 3, "#ffffff", "opacity='0.7'"));
        d.put(path(star_d(60, 30, 8, 3.5, 5), "#ffffff"));
    } else {
        d.put(path("M42 34H78V48Q78 66 60 68Q42 66 42 48Z", "#ffffff"));
        d.put(path("M42 38H32Q32 54 46 56", "none", "stroke='#ffffff' stroke-width='5'"));
        d.put(path("M78 38H88Q88 54 74 56", "none", "stroke='#ffffff' stroke-width='5'"));
        d.put(rect(55, 66, 10, 10, 2, "#ffffff"), rect(44, 76, 32, 8, 3, "#ffffff"));
    }
    return d.finish();
}

std::string back_button() {
    Doc d(72, 72);
    disc(d, 36, 35, 27, kControl);
    d.put(path("M44 35H27M35 24L24 35 35 46", "none",
               "stroke='#ffffff' stroke-width='6' stroke-linecap='round' stroke-linejoin='round'"));
    return d.finish();
}

// Frame 0 muted (a speaker crossed out), frame 1 sound on (a speaker with two waves).
std::string sound_toggle(int frame) {
    Doc d(72, 72);
    disc(d, 36, 35, 27, frame == 1 ? kControl : rgb(0x8a86a8));
    d.put(path("M20 30H27L37 21V49L27 40H20Z", "#ffffff"));
    if (frame == 1) {
        d.put(path("M42 29Q46 35 42 41", "none", "stroke='#ffffff' stroke-width='3.5' stroke-linecap='round'"));
        d.put(path("M47 24Q55 35 47 46", "none", "stroke='#ffffff' stroke-width='3.5' stroke-linecap='round'"));
    } else {
        d.put(path("M42 29L53 41M53 29L42 41", "none", "stroke='#ffffff' stroke-width='4' stroke-linecap='round'"));
    }
    return d.finish();
}

// The options list: 0 new game, 1 shop, 2 leaderboards, 3 achievements, 4 home, 5 how
// to play, 6 stats.
std::string option_button(int frame) {
    constexpr double kW = 460, kH = 104;
    Doc d(kW, kH);
    constexpr std::array kMarks{kCoral, kGreen, rgb(0xffb020), rgb(0xa65be8), rgb(0x2f8cf0), rgb(0x19b5a5), rgb(0xf0508c)};
    constexpr std::array<std::string_view, 7> kWords{"NEW GAME", "SHOP",        "LEADERBOARDS", "ACHIEVEMENTS",
                                                     "HOME",     "HOW TO PLAY", "STATS"};
    pill(d, kW, kH, kIndigo);
    const double cy = pill_middle(kH);
    d.put(circle(58, cy, 28, css(kMarks[frame])));
    switch (frame) {
        case 0:  // a circular arrow: start again
            d.put(path(cat("M70 ", cy, "A12 12 0 1 1 64 ", cy - 10.4), "none", "stroke='#ffffff' stroke-width='5' stroke-linecap='round'"));
            d.put(path(cat("M60 ", cy - 18, "L68 ", cy - 11, "L59 ", cy - 5, "Z"), "#ffffff"));
            break;
        case 1:  // the title's shopping bag, small
            d.put(path(cat("M53 ", cy - 6, "Q53 ", cy - 15, " 58 ", cy - 15, "Q63 ", cy - 15, " 63 ", cy - 6), "none",
                       "stroke='#ffffff' stroke-width='3' stroke-linecap='round'"));
            d.put(path(cat("M47 ", cy - 8, "H69L71 ", cy + 12, "H45Z"), "#ffffff"));
            break;
        case 2: d.put(rect(44, cy, 8, 12, 2, "#ffffff"), rect(54, cy - 10, 8, 22, 2, "#ffffff"), rect(64, cy - 4, 8, 16, 2, "#ffffff")); break;
        case 3: d.put(path(star_d(58, cy + 1, 15, 6.5, 5), "#ffffff")); break;
        case 4:  // a house
            d.put(path(cat("M44 ", cy, "L58 ", cy - 13, "L72 ", cy, "H67V", cy + 13, "H49V", cy, "Z"), "#ffffff"));
            break;
        case 5: d.put(text(58, cy + 1, 34, "#ffffff", "?")); break;
        default:  // a rising line over a base: your numbers
            d.put(path(cat("M44 ", cy + 8, "L53 ", cy - 1, "L61 ", cy + 4, "L72 ", cy - 10), "none",
                       "stroke='#ffffff' stroke-width='5' stroke-linecap='round' stroke-linejoin='round'"));
            d.put(rect(43, cy + 12, 30, 4, 2, "#ffffff"));
            break;
    }
    d.put(text(262, cy, 36, "#ffffff", kWords[frame], "letter-spacing='2'"));
    return d.finish();
}

std::string text_plate(int frame) {
    constexpr double kR = kTextPlateH / 2.0;
    Doc d(kTextPlateH, kTextPlateH);
    d.put(circle(kR, kR, kR, css(frame == 0 ? kLightPlate : kDarkPlate)));
    return d.finish();
}

std::string focus_arc(int frame) {
    constexpr double c = kFocusArcSize / 2.0;
    const double r = kFocusArcMin + kFocusArcStep * (frame / 4);
    // From the quarter's first end to its second, clockwise on the screen.
    const std::array<std::array<double, 4>, 4> ends{{
        {c - r, c, c, c - r}, {c, c - r, c + r, c}, {c + r, c, c, c + r}, {c, c + r, c - r, c}}};
    const auto& e = ends[static_cast<std::size_t>(frame % 4)];
    Doc d(kFocusArcSize, kFocusArcSize);
    d.put(path(cat("M", e[0], " ", e[1], "A", r, " ", r, " 0 0 1 ", e[2], " ", e[3]), "none",
               cat("stroke='", css(kFocusRingColour), "' stroke-width='", kFocusArcWidth, "'")));
    return d.finish();
}

}  // namespace art::paint
