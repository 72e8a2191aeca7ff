// The rewarded video's pictures: the shop's free-coins button, the popup that offers a
// video to a player short of coins, and the card of the 10 coins paid for watching.
// Gold coins on the HUD's indigo, with a green play mark for "watch".
#include <string>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"

namespace art::paint {
namespace {

using namespace draw;

constexpr Rgb kRest = rgb(0x9aa0b4);

// A play mark: a disc with a triangle pointing right.
void play_mark(Doc& d, double cx, double cy, double r, Rgb colour) {
    d.put(circle(cx, cy, r, css(colour)));
    d.put(path(cat("M", cx - r * 0.32, " ", cy - r * 0.45, "L", cx + r * 0.5, " ", cy, "L", cx - r * 0.32, " ",
                   cy + r * 0.45, "Z"),
               "#ffffff"));
}

}  // namespace

// Frame 1: a video may be watched (green, a coin in its slot); frame 0: the offer rests
// (grey), and the slot on the right is left clear for the countdown the game writes there.
std::string free_coins_button(int frame) {
    constexpr double kW = 400, kH = 120, r = 46;
    Doc d(kW, kH);
    const Rgb face = frame == 1 ? kGreen : kRest;
    d.put(rect(4, 12, kW - 8, kH - 16, r, "#000000", "opacity='0.16'"));
    d.put(rect(4, 8, kW - 8, kH - 16, r, css(darken(face, 0.25))));
    d.put(rect(4, 2, kW - 8, kH - 16, r, d.linear({{0, lighten(face, 0.14)}, {1, face}})));
    const double cy = (kH - 16) / 2 + 2;
    play_mark(d, 54, cy, 30, darken(face, 0.3));
    d.put(text(180, cy - 13, 32, "#ffffff", "FREE COINS"));
    d.put(text(180, cy + 21, 22, "#ffffff", "watch a video", "opacity='0.9'"));
    // The slot: its middle lies 135 right of the button's centre, where the countdown goes.
    d.put(rect(285, cy - 34, 100, 68, 30, "#ffffff", "opacity='0.92'"));
    if (frame == 1) coin(d, 335, cy, 24);
    return d.finish();
}

std::string video_offer() {
    constexpr double kW = 480, kH = 440;
    Doc d(kW, kH);
    d.put(rect(6, 14, kW - 12, kH - 20, 36, "#000000", "opacity='0.18'"));
    d.put(rect(6, 6, kW - 12, kH - 20, 36, "#ffffff"));
    d.put(path(cat("M6 96V42Q6 6 42 6H", kW - 42, "Q", kW - 6, " 6 ", kW - 6, " 42V96Z"), css(kIndigo)));
    // The heading stands left of the close button, as on the house ads' cards: a cross
    // on a light square.
    d.put(text(kW / 2 - 30, 52, 38, "#ffffff", "OUT OF COINS?"));
    d.put(rect(kW - 78, 22, 52, 52, 14, "#ffffff", "opacity='0.18'"));
    d.put(path(cat("M", kW - 66, " 34L", kW - 38, " 62M", kW - 38, " 34L", kW - 66, " 62"), "none",
               "stroke='#ffffff' stroke-width='6' stroke-linecap='round'"));
    play_mark(d, kW / 2, 200, 70, kGreen);
    d.put(text(kW / 2, 310, 36, css(kInk), "Watch a video"));
    coin(d, kW / 2 - 70, 372, 26);
    d.put(text(kW / 2 + 24, 372, 40, css(darken(kCoin, 0.35)), "+10"));
    return d.finish();
}

std::string coins_award() {
    constexpr double kW = 360, kH = 320;
    Doc d(kW, kH);
    d.put(rect(6, 14, kW - 12, kH - 20, 36, "#000000", "opacity='0.18'"));
    d.put(rect(6, 6, kW - 12, kH - 20, 36, css(kIndigo)));
    coin(d, kW / 2, 120, 70);
    d.put(text(kW / 2, 238, 60, css(kCoin), "+10"));
    d.put(text(kW / 2, 280, 28, "#ffffff", "COINS"));
    return d.finish();
}

}  // namespace art::paint
