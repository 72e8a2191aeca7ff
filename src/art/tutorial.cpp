// The tutorial's pictures: the prompt ribbon, the done message, the earned coin with its
// turning sunburst, and the button on to the shop.
#include <string>

#include "art/controls.hpp"
#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"
#include "platform/geometry.hpp"

namespace art::paint {
namespace {

using namespace draw;

}  // namespace

// A rounded ribbon across the width of the screen; the game writes the words on it.
std::string prompt() {
    Doc d(kDesignW, 120);
    d.put(rect(22, 18, 596, 94, 36, "#000000", "opacity='0.18'"));
    d.put(rect(22, 12, 596, 94, 36, css(darken(kCoral, 0.22))));
    d.put(rect(22, 6, 596, 94, 36, d.linear({{0, lighten(kCoral, 0.12)}, {1, kCoral}})));
    d.put(rect(52, 12, 536, 24, 12, "#ffffff", "opacity='0.18'"));
    // A small pointing hand-shaped arrow at each end, aimed at the board below.
    d.put(path("M56 40L72 56L56 72Z", "#ffffff", "opacity='0.85'"));
    d.put(path("M584 40L568 56L584 72Z", "#ffffff", "opacity='0.85'"));
    return d.finish();
}

// On the dark backgrounds the words are white, the heading lifted on its indigo.
std::string tutorial_done(bool white) {
    Doc d(560, 260);
    const std::string words = white ? "#ffffff" : css(kGrey);
    d.put(text(280, 74, 76, css(darken(kIndigo, white ? 0.1 : 0.35)), "WELL DONE!"));
    d.put(text(280, 68, 76, white ? "#ffffff" : css(kIndigo), "WELL DONE!"));
    d.put(text(280, 150, 34, words, "You know how it works now."));
    d.put(text(280, 200, 34, words, "Here is a coin to spend."));
    return d.finish();
}

std::string coin_notice() {
    Doc d(180, 180);
    d.put(circle(90, 96, 70, css(kCoinEdge)));
    d.put(circle(90, 90, 70, d.linear({{0, kCoinLight}, {0.5, kCoin}, {1, kCoinDeep}}, 0, 0, 0.4, 1)));
    d.put(circle(90, 90, 56, "none", cat("stroke='", kCoinRim, "' stroke-width='4' stroke-opacity='0.7'")));
    d.put(path(star_d(90, 92, 38, 16, 5), "#ffffff", "opacity='0.95'"));
    d.put(ellipse(66, 56, 20, 10, "#ffffff", "opacity='0.6' transform='rotate(-30 66 56)'"));
    return d.finish();
}

// Gold rays round the coin, drawn turning slowly behind it; white ones on the dark
// backgrounds.
std::string coin_label(bool white) {
    Doc d(320, 320);
    std::string rays;
    for (int i = 0; i < 12; ++i)
        rays += path("M160 160L148 8H172Z", white ? "#ffffff" : i % 2 ? "#ffd54a" : "#ffb020",
                     cat("transform='rotate(", i * 30, " 160 160)'"));
    d.put("<g opacity='0.85'>", rays, "</g>");
    const Rgb glow = white ? kWhite : rgb(0xfff4b8);
    d.put(circle(160, 160, 96, d.radial({{0, glow, 0.9}, {1, glow, 0}})));
    return d.finish();
}

std::string tutorial_shop_button() {
    Doc d(420, 120);
    pill(d, 420, 120, kGreen);
    d.put(text(210, pill_middle(120), 46, "#ffffff", "TO THE SHOP", "letter-spacing='2'"));
    return d.finish();
}

}  // namespace art::paint
