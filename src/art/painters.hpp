// The painters behind the catalogue, one family per source file: each returns the
// finished SVG document of one frame. Only the catalogue calls them.
#pragma once

#include <string>

#include "art/catalogue.hpp"

namespace art::paint {

// Chips (chips.cpp): set 0..9, level 0..10 showing 2^(level+1).
constexpr int kChipLevels = 11;
std::string chip(int set, int level);

// Boards (boards.cpp): the default board, and the board sheet frames 0..8.
constexpr int kBoardFrames = 9;
std::string board_default();
std::string board(int frame);

// The column cursor (cursor.cpp): a frame round a column's well, with a marker above.
constexpr int kColumnCursorW = 104, kColumnCursorH = 736;
std::string column_cursor();

// The HUD and its buttons (hud.cpp).
std::string hud_bar(int frame);
std::string clock(int frame);
std::string coin_counter();
std::string options_button();
enum class PowerUp { freezer, booster, popper };
std::string power_up(PowerUp kind, bool flash);
// The pressed overlay of each button (frame: freezer, booster, popper), the freeze bar
// in kFreezeBarFrames widths, and the stock badge (frames: 1, 2, 3 digits light, then dark).
std::string power_up_overlay(int frame);
std::string freeze_bar(int frame);
std::string armed_ring();
constexpr int kStockBadgeFrames = 6;
std::string stock_badge(int frame);

// Badges, banners and effects (effects.cpp).
constexpr int kMultiplierFrames = 16;
constexpr int kBurstFrames = 5;
constexpr int kStarFrames = 10;
std::string new_best();
std::string multiplier(int frame);
std::string burst(int colour);
std::string star(int frame);
enum class Refusal { smaller, full };
std::string refusal(Refusal kind);
std::string booster_burst();
std::string sparkle();
std::string gold_glow();
constexpr int kHintArrowFrames = 2;
std::string hint_arrow(int frame);

// Full-screen backgrounds and the app icon (backgrounds.cpp).
constexpr int kBackgroundPictures = 3;
std::string background(int picture);
std::string icon();

// The screens around a game (screens.cpp).
std::string splash_logo();
std::string splash_mark(int frame);
std::string title_logo();
std::string play_button(int frame);
// The title's Daily button: a gold pill with a calendar leaf; its date and whether it is
// played are drawn over it as text.
std::string daily_button();
std::string round_button(int frame);
std::string title_tag(int frame);
std::string slide_backdrop();
std::string back_button();
std::string sound_toggle(int frame);
std::string option_button(int frame);
std::string text_plate(int frame);
std::string focus_arc(int frame);

// The rewarded video (rewards.cpp).
std::string free_coins_button(int frame);
std::string video_offer();
std::string coins_award();
// The tutorial (tutorial.cpp). The words and the rays have a white twin (`white`) for
// the dark backgrounds.
std::string prompt();
std::string tutorial_done(bool white);
std::string coin_notice();
std::string coin_label(bool white);
std::string tutorial_shop_button();

// The game-over screen (game_over.cpp). The heading and the banners have a white twin
// (`white`) for the dark backgrounds.
std::string game_over_header(bool white);
std::string end_reason(int frame, bool white);
std::string end_reason_won(bool white);
std::string points_panel();
std::string moves_panel(int frame);
std::string mode_divider(int frame);
std::string badge_2048(int frame);
std::string score_box(int frame);
std::string new_game_button(int frame);
std::string home_button();
std::string share_button();
std::string offer_button(int frame);

// The shop (shop.cpp). Previews: boards 0..9, chip sets 0..9, backgrounds 0..8 and the
// power-ups in the shop's order (0 Freezer, 1 Popper, 2 Booster).
std::string shop_board(int board);
std::string shop_chip_set(int set);
std::string shop_background(int bg);
std::string shop_power_up(int which);
enum class ShopLock { board, chips, background };
std::string shop_lock(ShopLock kind);
std::string shop_flash(bool background);
std::string shop_tab(int tab);  // 0 offers, 1 power-ups, 2 chip sets, 3 boards, 4 backgrounds
std::string shop_tab_highlight();
std::string shop_header();
std::string shop_coin_counter();
std::string shop_buy_button(int face);  // 0 equip, 1 equipped, 2 buy
std::string shop_power_up_buy();
std::string shop_power_up_caption(int which);
std::string shop_board8_caption();
std::string shop_offers_tip();
std::string shop_no_video();

// The options' entry of the game online (online.cpp).
std::string online_option();

}  // namespace art::paint
