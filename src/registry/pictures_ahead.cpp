/*
 * Builds a list of sprite names from the kind of the current screen and the looks held in the game
 * state. Each helper appends one screen's sprites to the list it is given, and pictures_ahead
 * joins the helpers' lists for the screens that may come next. Nothing is loaded or remembered
 * here, so a change of equipped look shows in the next call's result.
 */
#include "registry/pictures_ahead.hpp"

#include <string>

#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"

namespace {

using List = std::vector<PictureRef>;

void add(List& out, std::initializer_list<const char*> names) {
    for (const char* name : names) out.push_back({name, -1});
}

// The equipped background's picture, for the backgrounds that are one.
void background(List& out, const GameState& s) {
    // The number in the state is not the sprite's number: 3 takes picture2, 4 picture0 and 7
    // picture1. Other values add nothing.
    if (s.bg_in_use == 3) add(out, {"spr_bg_picture2"});
    if (s.bg_in_use == 4) add(out, {"spr_bg_picture0"});
    if (s.bg_in_use == 7) add(out, {"spr_bg_picture1"});
}

// A game in the equipped looks, with everything its play shows: the effects of a merge,
// a refusal, a 2048, the hint, and in a timer game the clock and the power-ups.
void game(List& out, const GameState& s) {
    background(out, s);
    out.push_back({"spr_chip_set" + std::to_string(s.chips_in_use), -1});
    // Board 0 has a sprite of its own. The others share spr_boards and count from 0 there, so
    // board 3 is entry 2.
    if (s.board_in_use == 0)
        out.push_back({"spr_board_default", 0});
    else
        out.push_back({"spr_boards", s.board_in_use - 1});
    add(out, {"spr_hud_bar", "spr_coin_counter", "spr_options_button", "spr_multiplier", "spr_burst",
              "spr_refusal_smaller", "spr_refusal_full", "spr_star", "spr_new_best", "spr_gold_glow", "spr_sparkle",
              "spr_hint_arrow"});
    if (s.tut == 0) add(out, {"spr_prompt"});
    if (s.timermode == 1)
        add(out, {"spr_clock", "spr_pu_freezer", "spr_pu_booster", "spr_pu_popper", "spr_stock_badge", "spr_pu_overlay",
                  "spr_pu_freezer_flash", "spr_pu_booster_flash", "spr_pu_popper_flash", "spr_booster_burst",
                  "spr_freeze_bar", "spr_pu_armed_ring"});
}

void game_over(List& out) {
    add(out, {"spr_game_over_header", "spr_game_over_header_white", "spr_end_reason", "spr_end_reason_white",
              "spr_end_reason_won", "spr_end_reason_won_white", "spr_score_box", "spr_points_panel", "spr_moves_panel",
              "spr_mode_divider", "spr_badge_2048", "spr_new_game_button", "spr_home_button", "spr_round_button",
              "spr_share_button", "spr_offer_button"});
}

void title(List& out, const GameState& s) {
    background(out, s);
    add(out, {"spr_title_logo", "spr_play_button", "spr_round_button", "spr_title_tag", "spr_options_button",
              "spr_slide_backdrop"});
}

}  // namespace

std::vector<PictureRef> pictures_ahead(const Runtime& rt) {
    const GameState& s = state(rt);
    const std::string& kind = rt.screen().kind();
    List out;
    if (kind == screens::kSplash || kind == screens::kLogin || kind == screens::kInit) {
        // Both lists carry the background and the options button, so these come twice in the
        // result, as they do from the game over.
        title(out, s);
        game(out, s);
    } else if (kind == screens::kTitle) {
        game(out, s);
    } else if (kind == screens::kGame) {
        game(out, s);
        game_over(out);
    } else if (kind == screens::kGameOver) {
        game(out, s);
        title(out, s);
    }
    // A screen not named above, the shop for one, gets an empty list.
    return out;
}
