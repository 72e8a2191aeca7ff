// The end of a game: the heading, the banner saying why the game ended, the cards of
// the summary (points, the mode's sign, moves or 2048 badges, the result with the best
// under it) and the six buttons. The heading and the banners are words alone, painted
// twice: in their colours for the light backgrounds, and as white words lifted on their
// colour for the dark ones, with every letter's counter and every mark's hole open. The
// cards are white, so their numbers read on every background.
#include <array>
#include <string>
#include <string_view>

#include "art/controls.hpp"
#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"

namespace art::paint {
namespace {

using namespace draw;

// The mode's colour: indigo for classic, coral for timer (the title's play buttons).
constexpr Rgb mode_colour(int timer) { return timer ? kCoral : kIndigo; }

// Roughly how wide a line of Roboto Black capitals and digits is, to set a mark beside
// centred words.
double words_width(std::string_view words, double size, double spacing = 0) {
    double w = 0;
    for (char c : words) w += c == ' ' ? 0.25 : c == '!' || c == '\'' ? 0.3 : c == 'M' || c == 'W' ? 0.86 : 0.64;
    return w * size + spacing * words.size();
}

// How words and marks are inked: in their colour, in their colour rimmed in white (so
// that they stand out on a picture of their own colours), or white for a dark background.
enum class Ink { colour, rimmed, white };

// Heavy words with a darker copy under them, the look of the title's name. White words
// stand on a copy in their colour.
void lifted_words(Doc& d, double x, double y, double size, Rgb colour, std::string_view words, double spacing,
                  Ink ink = Ink::colour) {
    const std::string space = cat("letter-spacing='", spacing, "'");
    if (ink == Ink::rimmed)
        d.put(text(x, y + size * 0.035, size, "#ffffff", words,
                   cat(space, " stroke='#ffffff' stroke-width='", size * 0.2, "' stroke-linejoin='round'")));
    d.put(text(x, y + size * 0.07, size, css(darken(colour, ink == Ink::white ? 0.1 : 0.35)), words, space));
    d.put(text(x, y, size, ink == Ink::white ? "#ffffff" : css(colour), words, space));
}

// A white card with a soft shadow, and a pill of `accent` at its top holding `label`.
void card(Doc& d, double w, double h, Rgb accent, std::string_view label, double label_y, double label_w) {
    d.put(rect(6, 12, w - 12, h - 16, 26, "#000000", "opacity='0.14'"));
    d.put(rect(6, 6, w - 12, h - 16, 26, "#ffffff"));
    d.put(rect(6.75, 6.75, w - 13.5, h - 17.5, 25.25, "none", cat("stroke='", darken(accent, 0.1), "' stroke-opacity='0.35' stroke-width='1.5'")));
    d.put(rect(w / 2 - label_w / 2, label_y - 17, label_w, 34, 17, css(accent)));
    d.put(text(w / 2, label_y, 21, "#ffffff", label, "letter-spacing='2'"));
}

// The marks of the banners and buttons, drawn white on a button or in `ink` on words.
// `rim` is extra markup for the outer shapes (a white outline on the banner).
// A stopwatch with no `face` is a ring, the background showing through its face.
void stopwatch(Doc& d, double cx, double cy, double r, std::string_view ink, std::string_view face,
               std::string_view rim = "") {
    d.put(rect(cx - r * 0.25, cy - r * 1.45, r * 0.5, r * 0.34, r * 0.12, ink, rim));
    if (face.empty()) {
        d.put(circle(cx, cy, r * 0.87, "none", cat("stroke='", ink, "' stroke-width='", r * 0.26, "'")));
    } else {
        d.put(circle(cx, cy, r, ink, rim));
        d.put(circle(cx, cy, r * 0.74, face));
    }
    const std::string hand = cat("stroke='", ink, "' stroke-width='", r * 0.2, "' stroke-linecap='round'");
    d.put(path(cat("M", cx, " ", cy, "L", cx, " ", cy - r * 0.5), "none", hand));
    d.put(path(cat("M", cx, " ", cy, "L", cx + r * 0.38, " ", cy + r * 0.2), "none", hand));
}

void full_stack(Doc& d, double cx, double cy, double s, std::string_view ink, std::string_view rim = "") {
    // Three chips piled to the brim of a column, the top one spilling over.
    for (int i = 0; i < 3; ++i) d.put(rect(cx - s * 0.5, cy + s * (0.42 - i * 0.42), s, s * 0.36, s * 0.1, ink, rim));
    d.put(rect(cx - s * 0.3, cy - s * 0.95, s, s * 0.36, s * 0.1, ink,
               cat(rim, " transform='rotate(14 ", cx, " ", cy - s * 0.8, ")'")));
}

void circular_arrow(Doc& d, double cx, double cy, double r, std::string_view ink) {
    d.put(path(cat("M", cx + r, " ", cy, "A", r, " ", r, " 0 1 1 ", cx + r * 0.5, " ", cy - r * 0.87), "none",
               cat("stroke='", ink, "' stroke-width='", r * 0.42, "' stroke-linecap='round'")));
    d.put(path(cat("M", cx + r * 0.05, " ", cy - r * 1.55, "L", cx + r * 0.95, " ", cy - r * 0.92, "L", cx - r * 0.02,
                   " ", cy - r * 0.35, "Z"),
               ink));
}

// A label beside a mark, the pair centred on the picture.
void marked_words(Doc& d, double w, double cy, double size, std::string_view words, double mark_w,
                  double& mark_cx) {
    const double gap = size * 0.35, words_w = words_width(words, size, 1);
    const double left = w / 2 - (mark_w + gap + words_w) / 2;
    mark_cx = left + mark_w / 2;
    d.put(text(left + mark_w + gap + words_w / 2, cy, size, "#ffffff", words, "letter-spacing='1'"));
}

}  // namespace

std::string game_over_header(bool white) {
    Doc d(600, 130);
    lifted_words(d, 300, 62, 84, kIndigo, "GAME OVER", 2, white ? Ink::white : Ink::colour);
    d.put(path(star_d(40, 30, 13, 4, 4), css(kGold)), path(star_d(566, 98, 10, 3, 4), css(kGold)));
    return d.finish();
}

// Why the game ended: 0 the board ended (a refill found its column full), 1 the clock
// ran out.
std::string end_reason(int frame, bool white) {
    Doc d(560, 84);
    const std::string_view words = frame == 1 ? "TIME'S UP!" : "NO ROOM LEFT!";
    const double size = 50, mark = 50, gap = 16, words_w = words_width(words, size, 1.5);
    const double left = 280 - (mark + gap + words_w) / 2;
    const std::string_view rim = white ? "" : "stroke='#ffffff' stroke-width='6' paint-order='stroke'";
    const std::string ink = white ? "#ffffff" : css(darken(kCoral, 0.1));
    if (frame == 1)
        stopwatch(d, left + mark / 2, 46, 21, ink, white ? "" : "#ffffff", rim);
    else
        full_stack(d, left + mark / 2, 42, 34, ink, rim);
    lifted_words(d, left + mark + gap + words_w / 2, 40, size, kCoral, words, 1.5, white ? Ink::white : Ink::rimmed);
    return d.finish();
}

// A classic board ends in its win: the last two 1024s made a 2048.
std::string end_reason_won(bool white) {
    Doc d(560, 84);
    const std::string_view words = "YOU MADE 2048!";
    const double size = 48;
    const std::string_view rim =
        white ? "" : "stroke='#ffffff' stroke-width='5' stroke-linejoin='round' paint-order='stroke'";
    d.put(path(star_d(34, 42, 22, 9, 5), css(kGold), rim), path(star_d(526, 42, 22, 9, 5), css(kGold), rim));
    lifted_words(d, 280, 40, size, kCoral, words, 1.5, white ? Ink::white : Ink::rimmed);
    return d.finish();
}

std::string points_panel() {
    Doc d(236, 140);
    card(d, 236, 140, kIndigo, "POINTS", 34, 120);
    return d.finish();
}

// 0 the moves of a classic game, 1 the 2048s of a timer game.
std::string moves_panel(int frame) {
    Doc d(236, 140);
    if (frame == 1)
        card(d, 236, 140, kGoldDeep, "2048s", 34, 100);
    else
        card(d, 236, 140, kCoral, "MOVES", 34, 110);
    return d.finish();
}

// The sign between the two cards: the classic result is points divided by moves, the
// timer total is points plus 2048 for each 2048.
std::string mode_divider(int frame) {
    Doc d(76, 76);
    disc(d, 38, 36, 30, mode_colour(frame));
    d.put(rect(22, 32.5, 32, 7, 3.5, "#ffffff"));
    if (frame == 1)
        d.put(rect(34.5, 20, 7, 32, 3.5, "#ffffff"));
    else
        d.put(circle(38, 24, 4.5, "#ffffff"), circle(38, 48, 4.5, "#ffffff"));
    return d.finish();
}

// 0 the place of a 2048 not yet made, 1 a 2048 made: a gold medal with a star. Several
// stand closer than their width, overlapping like a little pile of coins.
std::string badge_2048(int frame) {
    Doc d(42, 42);
    if (frame == 0) {
        d.put(circle(21, 21, 17, "#f1eff8", "stroke='#c9c5dc' stroke-width='2.5' stroke-dasharray='5 4'"));
        d.put(path(star_d(21, 21.5, 9, 3.8, 5), "#d3cfe4"));
    } else {
        d.put(circle(21, 23.5, 18, css(darken(kGoldDeep, 0.3))));
        d.put(circle(21, 21, 18, d.linear({{0, kGoldLight}, {0.5, kGold}, {1, kGoldDeep}})));
        d.put(circle(21, 21, 13.5, "none", cat("stroke='", darken(kGoldDeep, 0.1), "' stroke-width='1.8' opacity='0.6'")));
        d.put(path(star_d(21, 21.5, 9.5, 4, 5), "#ffffff"));
    }
    return d.finish();
}

// The result: 0 points per move (classic), 1 the total (timer); "BEST" over the best.
std::string score_box(int frame) {
    constexpr double kW = 500, kH = 250;
    Doc d(kW, kH);
    const Rgb accent = mode_colour(frame);
    d.put(rect(8, 16, kW - 16, kH - 20, 36, "#000000", "opacity='0.16'"));
    d.put(rect(8, 8, kW - 16, kH - 20, 36, css(darken(accent, 0.2))));
    d.put(rect(14, 14, kW - 28, kH - 32, 30, "#ffffff"));
    const std::string_view label = frame == 1 ? "TOTAL SCORE" : "POINTS PER MOVE";
    const double label_w = words_width(label, 22, 2) + 44;
    d.put(rect(kW / 2 - label_w / 2, 14, label_w, 38, 19, css(accent)));
    d.put(text(kW / 2, 33, 22, "#ffffff", label, "letter-spacing='2'"));
    d.put(path(cat("M60 146H", kW - 60), "none", "stroke='#e6e3f2' stroke-width='3' stroke-linecap='round'"));
    // A small crown beside the word, the mark of the best as on the game's HUD.
    d.put(path("M206 176L209 160L217 168L223 156L229 168L237 160L240 176Z", css(kGoldDeep)));
    d.put(text(272, 168, 20, css(kGrey), "BEST", "letter-spacing='2' opacity='0.75'"));
    return d.finish();
}

// Play again in the mode just played: 0 classic (indigo), 1 timer (coral).
std::string new_game_button(int frame) {
    constexpr double kW = 500, kH = 116;
    Doc d(kW, kH);
    pill(d, kW, kH, mode_colour(frame));
    const double cy = pill_middle(kH);
    double mark = 0;
    marked_words(d, kW, cy, 46, "PLAY AGAIN", 64, mark);
    d.put(circle(mark, cy, 32, "#ffffff", "opacity='0.22'"));
    circular_arrow(d, mark, cy + 3, 15, "#ffffff");
    return d.finish();
}

std::string home_button() {
    Doc d(120, 120);
    disc(d, 60, 56, 52, kSky);
    d.put(path("M60 30L88 54H80V80H66V66H54V80H40V54H32Z", "#ffffff", "stroke='#ffffff' stroke-width='3' stroke-linejoin='round'"));
    return d.finish();
}

std::string share_button() {
    constexpr double kW = 284, kH = 96;
    Doc d(kW, kH);
    pill(d, kW, kH, kIndigo);
    const double cy = pill_middle(kH);
    double mark = 0;
    marked_words(d, kW, cy, 34, "SHARE", 44, mark);
    // Three dots joined: a share.
    const std::string line = "stroke='#ffffff' stroke-width='4'";
    d.put(path(cat("M", mark + 12, " ", cy - 12, "L", mark - 10, " ", cy, "L", mark + 12, " ", cy + 12), "none", line));
    d.put(circle(mark + 12, cy - 12, 7, "#ffffff"), circle(mark - 10, cy, 7, "#ffffff"),
          circle(mark + 12, cy + 12, 7, "#ffffff"));
    return d.finish();
}

// The offer: 0 customise (to the shop's boards, chips and backgrounds), 1 free coins
// for watching a video.
std::string offer_button(int frame) {
    constexpr double kW = 284, kH = 96;
    Doc d(kW, kH);
    pill(d, kW, kH, frame == 1 ? kGoldDeep : kGreen);
    const double cy = pill_middle(kH);
    double mark = 0;
    if (frame == 1) {
        marked_words(d, kW, cy, 30, "FREE COINS", 40, mark);
        d.put(circle(mark, cy, 19, "#ffffff"));
        d.put(path(cat("M", mark - 6, " ", cy - 10, "L", mark + 10, " ", cy, "L", mark - 6, " ", cy + 10, "Z"), css(kGoldDeep)));
    } else {
        marked_words(d, kW, cy, 30, "CUSTOMISE", 42, mark);
        // A painter's palette: the boards, chips and backgrounds to choose from.
        d.put(path(cat("M", mark - 19, " ", cy + 2, "C", mark - 19, " ", cy - 22, " ", mark + 21, " ", cy - 22, " ", mark + 21,
                       " ", cy - 2, "C", mark + 21, " ", cy + 8, " ", mark + 8, " ", cy + 4, " ", mark + 6, " ", cy + 12, "C",
                       mark + 4, " ", cy + 20, " ", mark - 19, " ", cy + 22, " ", mark - 19, " ", cy + 2, "Z"),
                   "#ffffff"));
        d.put(circle(mark - 9, cy - 6, 4, css(kCoral)), circle(mark + 2, cy - 11, 4, css(kGold)),
              circle(mark + 12, cy - 6, 4, css(kIndigo)), circle(mark - 10, cy + 8, 4, css(kSky)));
    }
    return d.finish();
}

}  // namespace art::paint
