// The picture catalogue: every named picture of the game with its frames, size and
// origin, and the SVG document that paints each frame. The backend rasterises each
// frame when it is first drawn; numbers that change are drawn over the art as text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/sprites.hpp"

namespace art {

// One named picture with a fixed number of frames, all of the same size.
using ::Sprite;

// The whole catalogue, in a fixed order; names are unique.
std::span<const Sprite> sprites();

// The sprite of that name, or null when the catalogue has none.
const Sprite* find(std::string_view name);

// A complete SVG document of s.w x s.h painting frame `frame` of s.
// Throws std::out_of_range when s is not in the catalogue or frame is not in 0..frames-1.
std::string svg(const Sprite& s, int frame);

// The catalogue as the backends take it.
SpriteCatalogue catalogue();

struct Rgb {
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The flat colour of the HUD bar in frame `frame` (0 classic, 1 timer), which is also
// the colour of its left and right edges: the game extends the bar with it to both
// edges of a wider screen.
Rgb hud_bar_colour(int frame);

// The plate under a text on a busy background: spr_text_plate is a disc for its round
// ends (frames: light, dark), kTextPlateH across, and a rectangle of its colour joins them.
inline constexpr int kTextPlateH = 64;

// The focus ring's rounded corners: spr_focus_arc holds a quarter ring for each radius
// kFocusArcMin, + kFocusArcStep ... (kFocusArcRadii of them), four frames a radius
// (top-left, top-right, bottom-right, bottom-left), kFocusArcWidth wide, with its centre
// at the picture's origin. Straight bars of the same width join them.
inline constexpr int kFocusArcMin = 12, kFocusArcStep = 4, kFocusArcRadii = 21, kFocusArcWidth = 6;
inline constexpr int kFocusArcSize = 2 * (kFocusArcMin + kFocusArcStep * (kFocusArcRadii - 1) + kFocusArcWidth);
inline constexpr Rgb kFocusRingColour{255, 201, 40};  // the art's gold
inline constexpr Rgb kLightPlate{255, 250, 246}, kDarkPlate{40, 34, 52};

// Frames of spr_freeze_bar: frame k fills the Freezer's face to (k + 1) / kFreezeBarFrames
// of its width.
constexpr int kFreezeBarFrames = 20;

// The offers card (spr_shop_offers_tip, 520 by 560 with its origin in the middle) shows
// a coin for the chip sets, the boards and the backgrounds; the shop writes each price
// just right of it. The coins' middles, from the card's top left corner:
inline constexpr double kOffersPriceX[3] = {98, 238, 378};
inline constexpr double kOffersPriceY = 500;
// The tab faces over the prices (the shop's links to those tabs), their middles from the
// card's top left corner, at this scale of a tab.
inline constexpr double kOffersLinkDx = 22, kOffersLinkY = 416, kOffersLinkScale = 0.8;
inline constexpr double kOffersCoinR = 16;

// The colour of multiplier badge `frame` (the multiplier - 1): each hotter than the last.
Rgb multiplier_colour(int frame);

// The chips that stand in a shop board preview (spr_shop_boards), which the shop draws
// over it in the equipped chip set: a chip's level and its top-left corner from the
// preview's origin, for a preview at scale 1, where chips are drawn at `scale`.
struct ShopBoardChip {
    double x, y;
    int level;
};
struct ShopBoardChips {
    double scale;
    std::span<const ShopBoardChip> chips;
};
ShopBoardChips shop_board_chips();

// Where the board stands in a background preview (spr_shop_backgrounds), which the shop
// draws there in the board and chip set the player has on: its picture's top-left corner
// from the preview's origin and its scale, for a preview at scale 1, and its few chips.
inline constexpr double kShopBackgroundBoardScale = 0.27;
struct ShopBackgroundBoard {
    double x, y, scale;
    std::span<const ShopBoardChip> chips;  // from the preview's origin, drawn at `scale`
};
ShopBackgroundBoard shop_background_board();

}  // namespace art
