// The shop: the carousel previews (each board with a few chips on it, each chip set as
// a card of its eleven chips, each background as a little phone showing a game on it,
// the power-ups big), their lock marks and buy flashes, the tabs and their highlight, the
// buy button's faces, the captions, the header, the coin counter and the offers cards.
// Every picture carries its own backing, so it reads on every background.
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "art/draw.hpp"
#include "art/painters.hpp"
#include "art/palette.hpp"
#include "platform/geometry.hpp"

namespace art::paint {
namespace {

using namespace draw;


// Preview sizes: the goods at 280 x 400, the backgrounds a phone of 240 x 400.
constexpr double kGoodsW = 280, kGoodsH = 400, kPhoneW = 240, kPhoneH = 400, kPhoneR = 30;
constexpr double kCardX = 8, kCardY = 6, kCardW = kGoodsW - 16, kCardH = kGoodsH - 12, kCardR = 26;

// Where a board sits in a goods preview: its panel (596 x 788 at (2, 86) in the board's
// own picture) filling the width.
constexpr double kBoardScale = kGoodsW / 596.0;
constexpr double kBoardX = -2 * kBoardScale, kBoardY = (kGoodsH - 788 * kBoardScale) / 2 - 86 * kBoardScale;

std::string board_picture(int board) { return board == 0 ? board_default() : paint::board(board - 1); }

// A few chips standing in the wells, so a board reads as a game: column, row, level.
constexpr std::array<std::array<int, 3>, 7> kSampleChips{{
    {0, 0, 4}, {2, 0, 6}, {2, 1, 3}, {2, 2, 1}, {3, 0, 2}, {5, 0, 7}, {5, 1, 0}}};

// The sample chips of a board preview, as the shop draws them over its picture.
constexpr std::array kShopBoardChips = [] {
    std::array<ShopBoardChip, kSampleChips.size()> out{};
    for (std::size_t i = 0; i < kSampleChips.size(); ++i) {
        const auto [column, row, level] = kSampleChips[i];
        out[i] = {kBoardX + (20 + 96.0 * column) * kBoardScale - kGoodsW / 2,
                  kBoardY + (680 - 96.0 * row) * kBoardScale - kGoodsH / 2, level};
    }
    return out;
}();

// A board with its sample chips, its picture's top-left corner at (x, y), at `scale`.
void board_with_chips(Doc& d, int board, double x, double y, double scale, std::string_view prefix) {
    d.put(embed(board_picture(board), x, y, scale, cat(prefix, "b")));
    int n = 0;
    for (auto [column, row, level] : kSampleChips) {
        const double cx = 20 + 96.0 * column, cy = 680 - 96.0 * row;
        d.put(embed(chip(0, level), x + cx * scale, y + cy * scale, scale, cat(prefix, "c", n++, "_")));
    }
}

// A rounded label card: a white face on a soft shadow, with a thin tinted edge.
void card(Doc& d, double x, double y, double w, double h, double r, Rgb edge) {
    d.put(rect(x, y + 5, w, h, r, "#000000", "opacity='0.14'"));
    d.put(rect(x, y, w, h, r, "#ffffff"));
    d.put(rect(x + 1, y + 1, w - 2, h - 2, r - 1, "none", cat("stroke='", edge, "' stroke-width='2.5' stroke-opacity='0.5'")));
}

// A pill button face: a lip under a lit face and a gloss; returns the face's middle y.
double pill_face(Doc& d, double w, double h, Rgb colour) {
    const double r = (h - 14) / 2;
    d.put(rect(4, 12, w - 8, h - 14, r, "#000000", "opacity='0.16'"));
    d.put(rect(4, 8, w - 8, h - 14, r, css(darken(colour, 0.28))));
    d.put(rect(4, 2, w - 8, h - 14, r, d.linear({{0, lighten(colour, 0.16)}, {1, colour}})));
    d.put(rect(4 + r * 0.6, 7, w - 8 - r * 1.2, (h - 14) * 0.3, (h - 14) * 0.15, "#ffffff", "opacity='0.2'"));
    d.put(rect(4.75, 2.75, w - 9.5, h - 15.5, r - 0.75, "none", "stroke='#ffffff' stroke-opacity='0.25' stroke-width='1.5'"));
    return 2 + (h - 14) / 2;
}

// A padlock centred at (cx, cy), `size` its height.
void padlock(Doc& d, double cx, double cy, double size) {
    const double k = size / 100;
    d.put(circle(cx, cy + 5 * k, 58 * k, "#000000", "opacity='0.25'"));
    d.put(circle(cx, cy, 58 * k, d.linear({{0, rgb(0xffffff)}, {1, rgb(0xe9e6ff)}})));
    d.put(circle(cx, cy, 56 * k, "none", cat("stroke='", kIndigo, "' stroke-width='", 3 * k, "' stroke-opacity='0.35'")));
    d.put(path(cat("M", cx - 19 * k, " ", cy - 4 * k, "V", cy - 18 * k, "A", 19 * k, " ", 19 * k, " 0 0 1 ", cx + 19 * k, " ",
                   cy - 18 * k, "V", cy - 4 * k),
               "none", cat("stroke='", kControl, "' stroke-width='", 9 * k, "' stroke-linecap='round'")));
    d.put(rect(cx - 29 * k, cy - 8 * k, 58 * k, 44 * k, 10 * k, d.linear({{0, rgb(0xffd75a)}, {1, kGoldDeep}})));
    d.put(rect(cx - 29 * k, cy - 8 * k, 58 * k, 44 * k, 10 * k, "none",
               cat("stroke='", kGoldDark, "' stroke-width='", 2.5 * k, "'")));
    d.put(circle(cx, cy + 8 * k, 6.5 * k, css(rgb(0x7a3e00))));
    d.put(rect(cx - 2.8 * k, cy + 9 * k, 5.6 * k, 15 * k, 2.8 * k, css(rgb(0x7a3e00))));
}

// The power-up pictures of the HUD, in the shop's order (Freezer, Popper, Booster).
PowerUp hud_power_up(int which) {
    constexpr std::array kOrder{PowerUp::freezer, PowerUp::popper, PowerUp::booster};
    return kOrder[which];
}

// Four-point sparkles.
void sparkles(Doc& d, std::initializer_list<std::array<double, 3>> at, std::string_view fill = "#ffffff") {
    for (auto [x, y, r] : at) d.put(path(star_d(x, y, r, r * 0.28, 4), fill));
}

}  // namespace

// The board alone: the shop stands the sample chips in it in the equipped chip set.
std::string shop_board(int board) {
    Doc d(static_cast<int>(kGoodsW), static_cast<int>(kGoodsH));
    d.put(embed(board_picture(board), kBoardX, kBoardY, kBoardScale, "pb"));
    return d.finish();
}

std::string shop_chip_set(int set) {
    Doc d(static_cast<int>(kGoodsW), static_cast<int>(kGoodsH));
    // The chips on the default board's indigo, so every palette is seen on the same ground.
    for (int k = 4; k >= 1; --k)
        d.put(rect(kCardX - k, kCardY + 4 + k, kCardW + 2 * k, kCardH + k, kCardR + k, "#000000", "fill-opacity='0.06'"));
    d.put(rect(kCardX, kCardY, kCardW, kCardH, kCardR, d.linear({{0, rgb(0x8c83ff)}, {1, rgb(0x5a4bd6)}})));
    d.put(rect(kCardX + 7, kCardY + 7, kCardW - 14, kCardH - 14, kCardR - 7,
               d.linear({{0, rgb(0x4a3db8)}, {1, rgb(0x3a2f9e)}})));
    d.put(rect(kCardX + 7, kCardY + 7, kCardW - 14, kCardH - 14, kCardR - 7, "none",
               "stroke='#1b1160' stroke-opacity='0.5' stroke-width='2'"));
    d.put(rect(kCardX + 1, kCardY + 1, kCardW - 2, kCardH - 2, kCardR - 1, "none",
               "stroke='#ffffff' stroke-opacity='0.45' stroke-width='2'"));
    // 2 to 512 in three rows of three, 1024 and 2048 below.
    constexpr double kScale = 0.8, kChipW = 80 * kScale, kStepX = 78, kStepY = 88, kTop = 22;
    for (int level = 0; level < kChipLevels; ++level) {
        const int row = level / 3, column = level % 3;
        const double centre = row < 3 ? kGoodsW / 2 + (column - 1) * kStepX : kGoodsW / 2 + (column - 0.5) * kStepX;
        d.put(embed(chip(set, level), centre - kChipW / 2, kTop + row * kStepY, kScale, cat("c", level, "_")));
    }
    return d.finish();
}

std::string shop_background(int bg) {
    Doc d(static_cast<int>(kPhoneW), static_cast<int>(kPhoneH));
    const std::string screen = d.clip(rect(6, 6, kPhoneW - 12, kPhoneH - 12, kPhoneR - 6, "#000"));
    for (int k = 4; k >= 1; --k)
        d.put(rect(2 - k, 4 + k, kPhoneW - 4 + 2 * k, kPhoneH - 6 + k, kPhoneR + k, "#000000", "fill-opacity='0.06'"));
    d.put(rect(2, 2, kPhoneW - 4, kPhoneH - 4, kPhoneR, d.linear({{0, rgb(0x3b3470)}, {1, rgb(0x1d1840)}})));
    // The game screen in miniature: the background, the HUD bar and the board.
    constexpr double kScale = (kPhoneW - 12) / kDesignW;
    std::string look;
    switch (bg) {
        case 1: look = rect(0, 0, kPhoneW, kPhoneH, 0, css(rgb(0x252525))); break;
        case 2: look = rect(0, 0, kPhoneW, kPhoneH, 0, css(rgb(0x332b40))); break;
        case 3: look = embed(background(2), 6, 6, kScale, "g"); break;
        case 4: look = embed(background(0), 6, 6, kScale, "g"); break;
        case 5:
        case 6: {
            const bool five = bg == 5;
            const Rgb top = five ? rgb(0xfeedbb) : rgb(0xe1eab1), middle = five ? rgb(0x89ff5a) : rgb(0xe05858),
                      bottom = five ? rgb(0x1a786c) : rgb(0x6a4a4a);
            look = rect(0, 0, kPhoneW, kPhoneH, 0, d.linear({{0, top}, {0.5, middle}, {1, bottom}}));
            break;
        }
        case 7: look = embed(background(1), 6, 6, kScale, "g"); break;
        case 8: look = rect(0, 0, kPhoneW, kPhoneH, 0, css(rgb(0xddebf1))); break;
        default: look = rect(0, 0, kPhoneW, kPhoneH, 0, "#ffffff"); break;
    }
    d.put("<g clip-path='", screen, "'>", look);
    d.put(embed(hud_bar(0), 6, 6, kScale, "h"));
    // The board smaller than in play, so the background shows all round it.
    constexpr double kSmallBoardScale = 0.27;
    board_with_chips(d, 0, (kPhoneW - 600 * kSmallBoardScale) / 2, 132, kSmallBoardScale, "q");
    d.put("</g>");
    d.put(rect(6, 6, kPhoneW - 12, kPhoneH - 12, kPhoneR - 6, "none", "stroke='#000000' stroke-opacity='0.35' stroke-width='1.5'"));
    d.put(rect(2.75, 2.75, kPhoneW - 5.5, kPhoneH - 5.5, kPhoneR - 0.75, "none",
               "stroke='#ffffff' stroke-opacity='0.3' stroke-width='1.5'"));
    return d.finish();
}

std::string shop_power_up(int which) {
    Doc d(240, 240);
    d.put(ellipse(120, 222, 80, 10, "#000000", "opacity='0.12'"));
    d.put(embed(power_up(hud_power_up(which), false), 21, 14, 2.6, "u"));
    // The badge the game writes the count of uses on.
    d.put(circle(196, 39, 34, "#000000", "opacity='0.2'"));
    d.put(circle(196, 36, 34, d.linear({{0, rgb(0xff8a70)}, {1, rgb(0xe8483a)}})));
    d.put(circle(196, 36, 32, "none", "stroke='#ffffff' stroke-width='4'"));
    return d.finish();
}

std::string shop_lock(ShopLock kind) {
    const bool phone = kind == ShopLock::background;
    const double w = phone ? kPhoneW : kGoodsW, h = phone ? kPhoneH : kGoodsH;
    Doc d(static_cast<int>(w), static_cast<int>(h));
    // A veil over the item's own shape, so the locked look still shows through.
    if (phone)
        d.put(rect(2, 2, w - 4, h - 4, kPhoneR, "#1b1240", "fill-opacity='0.3'"));
    else if (kind == ShopLock::chips)
        d.put(rect(kCardX, kCardY, kCardW, kCardH, kCardR, "#1b1240", "fill-opacity='0.3'"));
    else
        d.put(rect(0, kBoardY + 86 * kBoardScale, w, 788 * kBoardScale, 32 * kBoardScale, "#1b1240",
                   "fill-opacity='0.3'"));
    padlock(d, w / 2, h / 2, 84);
    return d.finish();
}

std::string shop_flash(bool background) {
    const double w = background ? kPhoneW : kGoodsW, h = background ? kPhoneH : kGoodsH;
    Doc d(static_cast<int>(w), static_cast<int>(h));
    d.put(rect(0, 0, w, h, background ? kPhoneR : kCardR, d.radial({{0, kWhite, 0.95}, {0.6, kWhite, 0.7}, {1, kWhite, 0.35}})));
    sparkles(d, {{w * 0.2, h * 0.16, 22}, {w * 0.82, h * 0.3, 16}, {w * 0.5, h * 0.5, 40}, {w * 0.25, h * 0.8, 14},
                 {w * 0.78, h * 0.84, 24}},
             css(kGold));
    return d.finish();
}

// The tabs: 0 offers, 1 power-ups, 2 chip sets, 3 boards, 4 backgrounds.
std::string shop_tab(int tab) {
    constexpr std::array kColours{kCoral, kBlue, rgb(0xffa41b), rgb(0x7a5cf0), rgb(0x1fb2a5)};
    constexpr std::array<std::string_view, 5> kWords{"OFFERS", "POWER-UPS", "CHIPS", "BOARDS", "BACKGROUNDS"};
    const Rgb c = kColours[tab];
    Doc d(108, 100);
    d.put(rect(4, 9, 100, 88, 22, "#000000", "opacity='0.16'"));
    d.put(rect(4, 6, 100, 88, 22, css(darken(c, 0.28))));
    d.put(rect(4, 2, 100, 88, 22, d.linear({{0, lighten(c, 0.18)}, {1, c}})));
    d.put(rect(12, 6, 84, 26, 13, "#ffffff", "opacity='0.18'"));
    const double cx = 54, cy = 38;
    const std::string ink = css(darken(c, 0.3));
    switch (tab) {
        case 0:  // a gift with a coin on its lid
            d.put(rect(cx - 22, cy - 6, 44, 28, 4, "#ffffff"));
            d.put(rect(cx - 25, cy - 14, 50, 11, 3, "#ffffff"));
            d.put(rect(cx - 4, cy - 14, 8, 36, 0, ink));
            d.put(path(cat("M", cx, " ", cy - 14, "C", cx - 16, " ", cy - 30, " ", cx - 22, " ", cy - 12, " ", cx, " ", cy - 14,
                           "M", cx, " ", cy - 14, "C", cx + 16, " ", cy - 30, " ", cx + 22, " ", cy - 12, " ", cx, " ", cy - 14),
                       "none", "stroke='#ffffff' stroke-width='4' stroke-linejoin='round'"));
            coin(d, cx + 22, cy + 14, 10);
            break;
        case 1:  // a lightning bolt
            d.put(path(cat("M", cx + 5, " ", cy - 25, "L", cx - 15, " ", cy + 3, "H", cx - 1, "L", cx - 6, " ", cy + 25, "L",
                           cx + 16, " ", cy - 5, "H", cx + 2, "Z"),
                       "#ffffff", "stroke='#ffffff' stroke-width='3' stroke-linejoin='round'"));
            break;
        case 2:  // three chips in a stack
            for (auto [dy, face, label] : {std::tuple{10.0, 0xff9270u, "8"}, std::tuple{-6.0, 0xffdc7eu, "4"},
                                           std::tuple{-22.0, 0xfff1c9u, "2"}}) {
                d.put(rect(cx - 20, cy + dy - 2, 40, 18, 6, css(darken(rgb(face), 0.3))));
                d.put(rect(cx - 20, cy + dy - 5, 40, 17, 6, css(rgb(face))));
                d.put(text(cx, cy + dy + 3.5, 12, css(rgb(0x74492c)), label));
            }
            break;
        case 3:  // a little board with its wells
            d.put(rect(cx - 26, cy - 22, 52, 46, 8, "#ffffff"));
            for (int k = 0; k < 4; ++k) d.put(rect(cx - 21 + k * 11, cy - 16, 9, 30, 3, ink));
            d.put(rect(cx - 10, cy + 4, 9, 10, 2, css(rgb(0xffdc7e))));
            d.put(rect(cx + 1, cy - 6, 9, 20, 2, css(rgb(0xff9270))));
            break;
        default:  // a framed picture of hills under a sun
            d.put(rect(cx - 26, cy - 20, 52, 42, 6, "#ffffff"));
            d.put(rect(cx - 21, cy - 15, 42, 32, 3, css(lighten(c, 0.55))));
            d.put(circle(cx + 10, cy - 6, 5.5, css(rgb(0xffd23a))));
            d.put(path(cat("M", cx - 21, " ", cy + 17, "L", cx - 8, " ", cy - 2, "L", cx + 2, " ", cy + 8, "L", cx + 9, " ",
                           cy + 2, "L", cx + 21, " ", cy + 17, "Z"),
                       ink));
            break;
    }
    d.put(text(54, 76, tab == 4 ? 11.5 : 13, "#ffffff", kWords[tab], "letter-spacing='0.4'"));
    return d.finish();
}

std::string shop_tab_highlight() {
    Doc d(124, 116);
    d.put(rect(6, 6, 112, 98, 26, "none", cat("stroke='", kGold, "' stroke-width='7' filter='", d.blur(3), "'")));
    d.put(rect(6, 6, 112, 98, 26, "none", cat("stroke='", kGold, "' stroke-width='5'")));
    d.put(rect(6, 6, 112, 98, 26, "none", "stroke='#ffffff' stroke-width='1.5'"));
    d.put(path("M52 103L62 114L72 103Z", css(kGold), "stroke='#ffffff' stroke-width='1.5' stroke-linejoin='round'"));
    sparkles(d, {{112, 10, 8}, {10, 98, 6}});
    return d.finish();
}

// A ribbon hanging from the left edge of the display.
std::string shop_header() {
    Doc d(360, 120);
    const std::string shape = "M-10 14H318Q332 14 338 26L352 52Q356 60 352 68L338 94Q332 106 318 106H-10Z";
    d.put(path(shape, "#000000", "opacity='0.18' transform='translate(0 6)'"));
    d.put(path(shape, css(darken(kCoral, 0.28)), "transform='translate(0 4)'"));
    d.put(path(shape, d.linear({{0, lighten(kCoral, 0.15)}, {1, kCoral}})));
    d.put(path("M-10 20H314Q326 20 331 30L338 44H-10Z", "#ffffff", "opacity='0.16'"));
    // The title's shopping bag, then the word.
    d.put(circle(64, 58, 34, "#ffffff", "opacity='0.22'"));
    d.put(path("M55 50Q55 38 64 38Q73 38 73 50", "none", "stroke='#ffffff' stroke-width='4' stroke-linecap='round'"));
    d.put(path("M46 47H82L85 78Q85 81 82 81H46Q43 81 43 78Z", "#ffffff"));
    d.put(path(star_d(64, 65, 8, 3.4, 5), css(kCoral)));
    d.put(text(202, 58, 62, css(darken(kCoral, 0.35)), "SHOP", "letter-spacing='4' transform='translate(0 3)'"));
    d.put(text(202, 58, 62, "#ffffff", "SHOP", "letter-spacing='4'"));
    return d.finish();
}

// A tab hanging from the right edge of the display; the game writes the balance at x 173.
std::string shop_coin_counter() {
    Doc d(260, 84);
    const std::string shape = "M42 8H270V76H42A34 34 0 0 1 42 8Z";
    d.put(path(shape, "#000000", "opacity='0.18' transform='translate(0 4)'"));
    d.put(path(shape, css(kControl)));
    d.put(path("M42 12H270V38H14A34 30 0 0 1 42 12Z", "#ffffff", "opacity='0.08'"));
    d.put(path("M42 8.75H270M42 75.25A33.25 33.25 0 0 1 42 8.75", "none",
               "stroke='#ffffff' stroke-opacity='0.2' stroke-width='1.5'"));
    coin(d, 52, 42, 26);
    return d.finish();
}

// 0 equip, 1 equipped, 2 buy (the game writes the price in the middle).
std::string shop_buy_button(int face) {
    constexpr double kW = 360, kH = 116;
    Doc d(static_cast<int>(kW), static_cast<int>(kH));
    const Rgb colour = face == 0 ? kBlue : face == 1 ? rgb(0x8c93b3) : kGreen;
    const double cy = pill_face(d, kW, kH, colour);
    if (face == 0) {
        d.put(text(kW / 2, cy, 44, "#ffffff", "EQUIP", "letter-spacing='3'"));
    } else if (face == 1) {
        d.put(path(cat("M62 ", cy, "L76 ", cy + 13, "L98 ", cy - 13), "none",
                   "stroke='#ffffff' stroke-width='8' stroke-linecap='round' stroke-linejoin='round'"));
        d.put(text(206, cy, 36, "#ffffff", "EQUIPPED", "letter-spacing='2'"));
    } else {
        d.put(text(78, cy, 34, "#ffffff", "BUY", "letter-spacing='2'"));
        coin(d, 286, cy, 24);
    }
    return d.finish();
}

std::string shop_power_up_buy() {
    constexpr double kW = 360, kH = 116;
    Doc d(static_cast<int>(kW), static_cast<int>(kH));
    const double cy = pill_face(d, kW, kH, rgb(0xa65be8));
    d.put(text(112, cy, 40, "#ffffff", "+5", "letter-spacing='1'"));
    d.put(text(112, cy + 30, 13, "#ffffff", "USES", "letter-spacing='2' opacity='0.85'"));
    d.put(rect(186, cy - 26, 130, 52, 26, "#000000", "opacity='0.18'"));
    d.put(text(234, cy, 38, "#ffffff", "10"));
    coin(d, 286, cy, 19);
    return d.finish();
}

namespace {

// A caption card: a coloured title over a line that says what the item does.
std::string caption(std::string_view title, std::string_view line, Rgb colour) {
    Doc d(520, 96);
    card(d, 10, 4, 500, 84, 30, colour);
    d.put(text(260, 32, 30, css(colour), title, "letter-spacing='2'"));
    d.put(text(260, 64, 20, css(kInk), line, "opacity='0.85'"));
    return d.finish();
}

}  // namespace

std::string shop_power_up_caption(int which) {
    switch (which) {
        case 0: return caption("FREEZER", "stops a timer game's clock for 5 seconds", rgb(0x14a6cf));
        case 1: return caption("POPPER", "pops any chip you pick; the chips above fall in", rgb(0x22a85a));
        default: return caption("BOOSTER", "adds 5 seconds to a timer game's clock", kBlue);
    }
}

std::string shop_board8_caption() { return caption("GOLD BOARD", "every coin star pays 2 coins instead of 1", kGoldDeep); }

// The offers tab's card: how coins are won in play, and what they buy (the shop writes
// each price beside its coin, at kOffersPriceY).
std::string shop_offers_tip() {
    Doc d(520, 560);
    card(d, 10, 6, 500, 542, 34, kIndigo);
    d.put(text(260, 46, 30, css(kIndigo), "WIN COINS AS YOU PLAY", "letter-spacing='2'"));
    d.put(rect(40, 74, 440, 2, 1, css(kIndigo), "opacity='0.15'"));
    // A 2048 chip turning into a coin star.
    d.put(embed(chip(0, kChipLevels - 1), 44, 92, 0.72, "t"));
    d.put(path("M112 128H128M122 121L130 128 122 135", "none",
               cat("stroke='", kIndigo, "' stroke-width='4' stroke-linecap='round' stroke-linejoin='round'")));
    d.put(embed(star(kStarFrames - 1), 132, 98, 0.86, "s"));
    d.put(text(340, 114, 22, css(kInk), "Make a 2048 in a timer game:"));
    d.put(text(340, 144, 22, css(kInk), "it turns into a coin star."));
    // The gold board pays double.
    d.put(embed(board_picture(8), 72, 186, 0.08, "g"));
    d.put(text(156, 222, 28, css(kGoldDeep), "x2"));
    d.put(text(340, 208, 22, css(kInk), "On the gold board every"));
    d.put(text(340, 238, 22, css(kInk), "coin star pays two coins."));
    // What they buy: the chip sets, the boards and the backgrounds, by their tabs' faces.
    d.put(rect(40, 290, 440, 2, 1, css(kIndigo), "opacity='0.15'"));
    d.put(text(260, 330, 30, css(kIndigo), "SPEND THEM HERE", "letter-spacing='2'"));
    for (int k = 0; k < 3; ++k) {
        const double cx = kOffersPriceX[k] + 22;  // the coin and its price, centred as a pair
        d.put(embed(shop_tab(2 + k), cx - 54 * 0.8, 376, 0.8, cat("p", k)));
        coin(d, kOffersPriceX[k], kOffersPriceY, kOffersCoinR);
    }
    return d.finish();
}

// Where the free-coins button stands while no video can be watched.
std::string shop_no_video() {
    Doc d(400, 84);
    const Rgb grey = rgb(0xa7a3c2);
    d.put(rect(4, 10, 392, 70, 35, "#000000", "opacity='0.12'"));
    d.put(rect(4, 7, 392, 70, 35, css(darken(grey, 0.2))));
    d.put(rect(4, 3, 392, 70, 35, d.linear({{0, lighten(grey, 0.2)}, {1, grey}})));
    d.put(circle(44, 38, 24, "#ffffff", "opacity='0.3'"));
    d.put(path("M37 27L55 38 37 49Z", "#ffffff", "stroke='#ffffff' stroke-width='4' stroke-linejoin='round'"));
    d.put(text(222, 27, 26, "#ffffff", "FREE COINS", "letter-spacing='2'"));
    d.put(text(222, 54, 17, "#ffffff", "No video available right now", "opacity='0.92'"));
    return d.finish();
}

}  // namespace art::paint

namespace art {

ShopBoardChips shop_board_chips() { return {paint::kBoardScale, paint::kShopBoardChips}; }

}  // namespace art
