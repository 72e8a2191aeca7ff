/*
 * Ties each sprite name to the code that paints it, in one compile-time table. A row joins a
 * sprite's description to a painter with a common signature, and small templates adapt painters
 * that take other arguments. The descriptions are copied into a second array, which is what
 * callers can list and search. A drawing request carries a description back, is matched to its row
 * by name, has its frame checked and is then passed to that row's painter. All of this state is
 * constant, so no set-up call is needed and lookups can come in any order.
 */
#include "art/catalogue.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "art/painters.hpp"
#include "platform/geometry.hpp"

namespace art {
namespace {

using Painter = std::string (*)(int frame);

// One row of the table. The two halves are kept together so that a sprite cannot be listed without
// a painter.
struct Entry {
    // The public half, copied into kSprites. Its name is the lookup key and its frame count is the
    // limit svg() enforces.
    Sprite sprite;
    // Called from svg() once the frame is known to be in range, so a painter reached this way gets
    // 0 to frames - 1.
    Painter paint;
};

// A plain function pointer cannot carry a set number, so the number is a template argument and
// each set gets a function of its own. The frame passes through unchanged: frame 3 of
// spr_chip_set2 becomes paint::chip(2, 3).
template <int Set>
std::string chip_set(int frame) { return paint::chip(Set, frame); }

// The normal and flash pictures are separate one-frame sprites, so both choices are fixed here and
// the frame number is ignored.
template <paint::PowerUp Kind, bool Flash>
std::string power_up(int) { return paint::power_up(Kind, Flash); }

template <paint::Refusal Kind>
std::string refusal(int) { return paint::refusal(Kind); }

// paint::background draws the hills for any number other than 0 or 1, so a mistyped picture number
// here would still compile and would repeat that picture.
template <int Picture>
std::string background(int) { return paint::background(Picture); }

// Adapts painters that take no arguments. The frame is dropped, so these rows must declare one
// frame; with more, every frame would come out the same.
template <std::string (*Paint)()>
std::string single(int) { return Paint(); }

// A picture painted in its colours, or as its white twin for the dark backgrounds.
template <std::string (*Paint)(bool), bool White>
std::string inked(int) { return Paint(White); }

// Like inked, but for painters that also need the frame. The two ink versions become two sprites,
// each keeping its own frame numbering.
template <std::string (*Paint)(int, bool), bool White>
std::string inked_frames(int frame) { return Paint(frame, White); }

template <paint::ShopLock Kind>
std::string shop_lock(int) { return paint::shop_lock(Kind); }

// The flag has to agree with the size in the row: false goes with the 280 by 400 goods, true with
// the 240 by 400 background.
template <bool Background>
std::string shop_flash(int) { return paint::shop_flash(Background); }

using paint::PowerUp;
using paint::Refusal;
// Sizes shared by several rows. The board's 600 by 880 must match the Doc that the board painter
// opens, and kButton serves as both width and height.
constexpr int kChipW = 80, kChipH = 96, kBoardW = 600, kBoardH = 880, kButton = 76;

// The array's length is deduced from the rows, so adding a sprite means adding one Entry here.
// Names must be unique, because both lookups stop at the first match. Painters that already take
// just a frame number are named directly; the rest go through a template above.
constexpr std::array kEntries{
    Entry{{"spr_chip_set0", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<0>},
    Entry{{"spr_chip_set1", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<1>},
    Entry{{"spr_chip_set2", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<2>},
    Entry{{"spr_chip_set3", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<3>},
    Entry{{"spr_chip_set4", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<4>},
    Entry{{"spr_chip_set5", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<5>},
    Entry{{"spr_chip_set6", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<6>},
    Entry{{"spr_chip_set7", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<7>},
    Entry{{"spr_chip_set8", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<8>},
    Entry{{"spr_chip_set9", paint::kChipLevels, kChipW, kChipH, 0, 0}, chip_set<9>},
    Entry{{"spr_board_default", 1, kBoardW, kBoardH, 0, 0}, single<paint::board_default>},
    Entry{{"spr_boards", paint::kBoardFrames, kBoardW, kBoardH, 0, 0}, paint::board},
    Entry{{"spr_hud_bar", 2, kDesignW, 150, 0, 0}, paint::hud_bar},
    Entry{{"spr_clock", 2, 170, 64, 0, 0}, paint::clock},
    Entry{{"spr_new_best", 1, 110, 44, 55, 22}, single<paint::new_best>},
    Entry{{"spr_multiplier", paint::kMultiplierFrames, 84, 52, 42, 26}, paint::multiplier},
    Entry{{"spr_burst", paint::kBurstFrames, 128, 128, 64, 64}, paint::burst},
    Entry{{"spr_star", paint::kStarFrames, 72, 72, 36, 36}, paint::star},
    Entry{{"spr_refusal_smaller", 1, 520, 170, 260, 85}, refusal<Refusal::smaller>},
    Entry{{"spr_refusal_full", 1, 520, 170, 260, 85}, refusal<Refusal::full>},
    Entry{{"spr_coin_counter", 1, 120, 72, 0, 0}, single<paint::coin_counter>},
    Entry{{"spr_pu_freezer", 1, kButton, kButton, 0, 0}, power_up<PowerUp::freezer, false>},
    Entry{{"spr_pu_booster", 1, kButton, kButton, 0, 0}, power_up<PowerUp::booster, false>},
    Entry{{"spr_pu_popper", 1, kButton, kButton, 0, 0}, power_up<PowerUp::popper, false>},
    Entry{{"spr_pu_freezer_flash", 1, kButton, kButton, 0, 0}, power_up<PowerUp::freezer, true>},
    Entry{{"spr_pu_booster_flash", 1, kButton, kButton, 0, 0}, power_up<PowerUp::booster, true>},
    Entry{{"spr_pu_popper_flash", 1, kButton, kButton, 0, 0}, power_up<PowerUp::popper, true>},
    Entry{{"spr_booster_burst", 1, 96, 96, 48, 48}, single<paint::booster_burst>},
    Entry{{"spr_sparkle", 1, 96, 96, 48, 48}, single<paint::sparkle>},
    Entry{{"spr_column_cursor", 1, paint::kColumnCursorW, paint::kColumnCursorH, 0, 0}, single<paint::column_cursor>},
    Entry{{"spr_bg_picture0", 1, kDesignW, kDesignH, 0, 0}, background<0>},
    Entry{{"spr_bg_picture1", 1, kDesignW, kDesignH, 0, 0}, background<1>},
    Entry{{"spr_bg_picture2", 1, kDesignW, kDesignH, 0, 0}, background<2>},
    Entry{{"spr_options_button", 1, 72, 72, 36, 36}, single<paint::options_button>},
    Entry{{"spr_splash_logo", 1, 420, 380, 210, 190}, single<paint::splash_logo>},
    Entry{{"spr_splash_mark", 2, 150, 150, 75, 75}, paint::splash_mark},
    Entry{{"spr_title_logo", 1, 580, 300, 290, 150}, single<paint::title_logo>},
    Entry{{"spr_play_button", 2, 460, 136, 230, 61}, paint::play_button},
    Entry{{"spr_daily_button", 1, 400, 76, 200, 31}, single<paint::daily_button>},
    Entry{{"spr_round_button", 3, 120, 120, 60, 56}, paint::round_button},
    Entry{{"spr_title_tag", 4, 150, 40, 75, 20}, paint::title_tag},
    Entry{{"spr_slide_backdrop", 1, kDesignW, kDesignH, 0, 0}, single<paint::slide_backdrop>},
    Entry{{"spr_back_button", 1, 72, 72, 36, 35}, single<paint::back_button>},
    Entry{{"spr_sound_toggle", 2, 72, 72, 36, 35}, paint::sound_toggle},
    Entry{{"spr_option_buttons", 7, 460, 104, 230, 47}, paint::option_button},
    Entry{{"spr_focus_arc", 4 * kFocusArcRadii, kFocusArcSize, kFocusArcSize, kFocusArcSize / 2, kFocusArcSize / 2},
          paint::focus_arc},
    Entry{{"spr_text_plate", 2, kTextPlateH, kTextPlateH, kTextPlateH / 2, kTextPlateH / 2}, paint::text_plate},
    Entry{{"spr_prompt", 1, kDesignW, 120, 320, 56}, single<paint::prompt>},
    Entry{{"spr_tutorial_done", 1, 560, 260, 280, 130}, inked<paint::tutorial_done, false>},
    Entry{{"spr_tutorial_done_white", 1, 560, 260, 280, 130}, inked<paint::tutorial_done, true>},
    Entry{{"spr_coin_notice", 1, 180, 180, 90, 90}, single<paint::coin_notice>},
    Entry{{"spr_coin_label", 1, 320, 320, 160, 160}, inked<paint::coin_label, false>},
    Entry{{"spr_coin_label_white", 1, 320, 320, 160, 160}, inked<paint::coin_label, true>},
    Entry{{"spr_tutorial_shop_button", 1, 420, 120, 210, 57}, single<paint::tutorial_shop_button>},
    Entry{{"spr_icon", 1, 256, 256, 0, 0}, single<paint::icon>},
    Entry{{"spr_free_coins", 2, 400, 120, 200, 53}, paint::free_coins_button},
    Entry{{"spr_video_offer", 1, 480, 440, 240, 213}, single<paint::video_offer>},
    Entry{{"spr_coins_award", 1, 360, 320, 180, 153}, single<paint::coins_award>},
    // The shop.
    Entry{{"spr_shop_boards", 10, 280, 400, 140, 200}, paint::shop_board},
    Entry{{"spr_shop_chip_sets", 10, 280, 400, 140, 200}, paint::shop_chip_set},
    Entry{{"spr_shop_backgrounds", 9, 240, 400, 120, 200}, paint::shop_background},
    Entry{{"spr_shop_power_ups", 3, 240, 240, 120, 120}, paint::shop_power_up},
    Entry{{"spr_shop_lock_board", 1, 280, 400, 140, 200}, shop_lock<paint::ShopLock::board>},
    Entry{{"spr_shop_lock_chips", 1, 280, 400, 140, 200}, shop_lock<paint::ShopLock::chips>},
    Entry{{"spr_shop_lock_background", 1, 240, 400, 120, 200}, shop_lock<paint::ShopLock::background>},
    Entry{{"spr_shop_flash_goods", 1, 280, 400, 140, 200}, shop_flash<false>},
    Entry{{"spr_shop_flash_background", 1, 240, 400, 120, 200}, shop_flash<true>},
    Entry{{"spr_shop_tabs", 5, 108, 100, 54, 50}, paint::shop_tab},
    Entry{{"spr_shop_tab_highlight", 1, 124, 116, 62, 56}, single<paint::shop_tab_highlight>},
    Entry{{"spr_shop_header", 1, 360, 120, 0, 60}, single<paint::shop_header>},
    Entry{{"spr_shop_coin_counter", 1, 260, 84, 0, 42}, single<paint::shop_coin_counter>},
    Entry{{"spr_shop_buy_button", 3, 360, 116, 180, 58}, paint::shop_buy_button},
    Entry{{"spr_shop_power_up_buy", 1, 360, 116, 180, 58}, single<paint::shop_power_up_buy>},
    Entry{{"spr_shop_power_up_captions", 3, 520, 96, 260, 46}, paint::shop_power_up_caption},
    Entry{{"spr_shop_board8_caption", 1, 520, 96, 260, 46}, single<paint::shop_board8_caption>},
    Entry{{"spr_shop_offers_tip", 1, 520, 560, 260, 280}, single<paint::shop_offers_tip>},
    Entry{{"spr_shop_no_video", 1, 400, 84, 200, 40}, single<paint::shop_no_video>},
    Entry{{"spr_gold_glow", 1, 220, 220, 110, 110}, single<paint::gold_glow>},
    Entry{{"spr_hint_arrow", paint::kHintArrowFrames, 64, 64, 32, 32}, paint::hint_arrow},
    Entry{{"spr_pu_overlay", 3, kButton, kButton, 0, 0}, paint::power_up_overlay},
    Entry{{"spr_freeze_bar", kFreezeBarFrames, kButton, kButton, 0, 0}, paint::freeze_bar},
    Entry{{"spr_pu_armed_ring", 1, 92, 92, 8, 8}, single<paint::armed_ring>},
    Entry{{"spr_stock_badge", paint::kStockBadgeFrames, 64, 36, 32, 18}, paint::stock_badge},
    Entry{{"spr_game_over_header", 1, 600, 130, 300, 62}, inked<paint::game_over_header, false>},
    Entry{{"spr_game_over_header_white", 1, 600, 130, 300, 62}, inked<paint::game_over_header, true>},
    Entry{{"spr_end_reason", 2, 560, 84, 280, 40}, inked_frames<paint::end_reason, false>},
    Entry{{"spr_end_reason_white", 2, 560, 84, 280, 40}, inked_frames<paint::end_reason, true>},
    Entry{{"spr_end_reason_won", 1, 560, 84, 280, 40}, inked<paint::end_reason_won, false>},
    Entry{{"spr_end_reason_won_white", 1, 560, 84, 280, 40}, inked<paint::end_reason_won, true>},
    Entry{{"spr_points_panel", 1, 236, 140, 118, 34}, single<paint::points_panel>},
    Entry{{"spr_moves_panel", 2, 236, 140, 118, 34}, paint::moves_panel},
    Entry{{"spr_mode_divider", 2, 76, 76, 38, 36}, paint::mode_divider},
    Entry{{"spr_badge_2048", 2, 42, 42, 21, 21}, paint::badge_2048},
    Entry{{"spr_score_box", 2, 500, 250, 250, 130}, paint::score_box},
    Entry{{"spr_new_game_button", 2, 500, 116, 250, 53}, paint::new_game_button},
    Entry{{"spr_home_button", 1, 120, 120, 60, 56}, single<paint::home_button>},
    Entry{{"spr_share_button", 1, 284, 96, 142, 43}, single<paint::share_button>},
    Entry{{"spr_offer_button", 2, 284, 96, 142, 43}, paint::offer_button},
    Entry{{"spr_online_option", 1, 460, 104, 230, 47}, single<paint::online_option>},
};

// Built at compile time by a lambda that is called on the spot. Callers need a contiguous run of
// Sprite, which a span over kEntries could not give because a painter sits between the
// descriptions.
constexpr auto kSprites = [] {
    std::array<Sprite, kEntries.size()> out{};
    // Copying by index keeps the table's order, so sprites() lists them as they are written above.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = kEntries[i].sprite;
    return out;
}();

}  // namespace

// A view of the static array, not a copy, so it stays valid for the whole run.
std::span<const Sprite> sprites() { return kSprites; }

// Returns null for an unknown name, where svg() throws. A non-null result points into kSprites, so
// the caller must not free it and may keep it.
const Sprite* find(std::string_view name) {
    auto it = std::find_if(kSprites.begin(), kSprites.end(), [&](const Sprite& s) { return s.name == name; });
    return it == kSprites.end() ? nullptr : &*it;
}

// Paints one frame and returns it as SVG text. Nothing is cached here, so asking twice paints
// twice.
std::string svg(const Sprite& s, int frame) {
    // Searches kEntries rather than kSprites because the painter is needed. Only the name of s is
    // used, so a Sprite the caller built by hand works if its name is in the table.
    auto it = std::find_if(kEntries.begin(), kEntries.end(), [&](const Entry& e) { return e.sprite.name == s.name; });
    if (it == kEntries.end()) throw std::out_of_range("art: no sprite named " + std::string(s.name));
    // The limit comes from the table, not from the caller's s.frames. For spr_hud_bar, with 2
    // frames, 0 and 1 pass while -1 and 2 throw. Without this check some painters would hide the
    // mistake: paint::board clamps its frame and would return the last board.
    if (frame < 0 || frame >= it->sprite.frames)
        throw std::out_of_range("art: " + std::string(s.name) + " has no frame " +
                                std::to_string(frame));
    return it->paint(frame);
}

// Bundles the list with the function that draws from it, so a receiver can go through the sprites
// and pass each one back to svg().
SpriteCatalogue catalogue() { return {sprites(), svg}; }

}  // namespace art
