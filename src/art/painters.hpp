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
std::string round_button(int frame);
std::string back_button();
std::string sound_toggle(int frame);
std::string option_button(int frame);

// The tutorial (tutorial.cpp).
std::string prompt();
std::string tutorial_done();
std::string coin_notice();
std::string coin_label();
std::string tutorial_shop_button();

// The game-over screen (game_over.cpp).
std::string game_over_header();
std::string end_reason(int frame);
std::string end_reason_won();
std::string points_panel();
std::string moves_panel(int frame);
std::string mode_divider(int frame);
std::string badge_2048(int frame);
std::string score_box(int frame);
std::string new_game_button(int frame);
std::string home_button();
std::string share_button();
std::string offer_button(int frame);

}  // namespace art::paint
