#include "screens/gameover/game_over_buttons.hpp"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "platform/share_sheet.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "screens/gameover/share.hpp"
#include "services/ads.hpp"
#include "services/services_buttons.hpp"

namespace {

constexpr double kPillW = 500, kPillH = 116, kRound = 120, kHalfW = 284, kHalfH = 96;
constexpr double kBobHeight = 10, kBobStep = 3;  // units, degrees a frame
constexpr int kLastTurn = 8;                      // `done` once every button has landed

}  // namespace

// ---- the drop-in

void GameOverButton::on_create() {
    take_face();
    armed_scale = game_over::kArmedScale;
    place_y = y;
    y = place_y - screen().view.h;
}

// While the coins of a video are shown, the buttons wait.
bool GameOverButton::accepts_press() const { return !screen().exists<CoinsAwardPopup>(); }

ScoreBox* GameOverButton::score_box() const { return screen().first<ScoreBox>(); }

void GameOverButton::on_frame() {
    ScoreBox* box = score_box();
    if (!box || box->done != turn_) return;
    y += game_over::kButtonDrop;
    if (y < place_y) return;
    y = place_y;
    box->done += 1;
    runtime().audio().play("tap");
}

void GameOverButton::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["scale"] = scale();
    out["place_y"] = place_y;
}

// ---- the buttons

void NewGameButton::take_face() { take_picture("spr_new_game_button", state(*this).timermode, kPillW, kPillH); }

void NewGameButton::on_click() {
    if (scrolling == 0) scrolling = 1;  // a second release does not slide twice as fast
}

void NewGameButton::on_frame() {
    GameOverButton::on_frame();
    if (scrolling != 1) return;
    Screen& s = screen();
    s.view.y += game_over::kNewGameScroll;
    if (s.view.y > s.height) {
        scrolling = 2;
        state(*this).scroll = 0;  // the game slides in from above, in the mode just played
        runtime().goto_screen(screens::kGame);
    }
}

void NewGameButton::describe(nlohmann::json& out) const {
    GameOverButton::describe(out);
    out["scrolling"] = scrolling;
}

void GameOverLeaderboardButton::take_face() { take_picture("spr_round_button", 1, kRound, kRound); }
void GameOverLeaderboardButton::on_click() {
    open_services_view(runtime(), ServicesView::leaderboards, SignInFirst::on_android);
}

void GameOverAchievementsButton::take_face() { take_picture("spr_round_button", 2, kRound, kRound); }
void GameOverAchievementsButton::on_click() {
    open_services_view(runtime(), ServicesView::achievements, SignInFirst::on_android);
}

void HomeButton::take_face() { take_picture("spr_home_button", 0, kRound, kRound); }
void HomeButton::on_click() { runtime().goto_screen(screens::kTitle); }

// ---- sharing

void ShareButton::take_face() {
    take_picture("spr_share_button", 0, width, height);
    // A sheet still showing an earlier game's share is not this screen's to report.
    const ShareSheet* sheet = runtime().share_sheet();
    reported_ = sheet && sheet->finished() && sheet->completed();
}

void ShareButton::on_click() {
    ShareSheet* sheet = runtime().share_sheet();
    if (!sheet) return;  // a platform without a share sheet: nothing to do
    if (runtime().device().os() == "ios") {
        // The popover points at the button, in the display's points (half our units).
        const Box b = bbox();
        sheet->set_popover(static_cast<int>(std::lround(b.left / 2)), static_cast<int>(std::lround(b.top / 2)),
                           static_cast<int>(std::lround(width / 2.0)), static_cast<int>(std::lround(height / 2.0)));
    }
    const GameState& s = state(*this);
    const VerifiedGames* verified = runtime().game_services().verified();
    const std::optional<DailyBoard> daily = verified && s.daily != 0 ? verified->daily() : std::nullopt;
    // A daily game shares its own result, and its rank when it is the ranked one.
    sheet->share(daily ? daily_share_text(daily->date, points_per_move(s.score, s.moves), s.daily == 1 ? daily->rank : 0, sheet)
                       : share_text(s.bestscore2, sheet));
    reported_ = false;
}

void ShareButton::on_frame() {
    GameOverButton::on_frame();
    check_sheet();
}

void ShareButton::check_sheet() {
    ShareSheet* sheet = runtime().share_sheet();
    if (!sheet) return;
    if (!sheet->finished() || !sheet->completed()) {
        reported_ = false;  // cancelled, or under way: nothing to report
        return;
    }
    if (reported_) return;
    reported_ = true;
    GameServices& services = runtime().game_services();
    if (services.available()) services.post_achievement(settings::kAchShare, 100);
    runtime().log().write("Share completed successfully with " + share_channel_name(*sheet, sheet->channel()) + ".");
}

void ShareButton::describe(nlohmann::json& out) const {
    GameOverButton::describe(out);
    out["width"] = width;
    out["height"] = height;
}

// ---- the offer

void GameOverOfferButton::take_face() {
    face = game_over_offers_video(screen()) ? Face::video : Face::customise;
    take_picture("spr_offer_button", static_cast<int>(face), kHalfW, kHalfH);
}

void GameOverOfferButton::on_click() {
    switch (face) {
        case Face::customise:
            state(*this).room_prev = screens::kGame;  // back from the shop is a new game
            runtime().goto_screen(screens::kShop);
            break;
        case Face::video:
            if (runtime().device().network_available())
                request_video(screen(), ads::game_over_button);
            else
                runtime().device().show_message(ads::kNoNetwork);
            break;
    }
}

void GameOverOfferButton::on_frame() {
    const ScoreBox* box = score_box();
    const bool landed = box && box->done >= kLastTurn;  // it bobs from the frame after it lands
    GameOverButton::on_frame();
    if (!landed) return;
    bob += kBobStep;
    const double lift = decoration_still(runtime()) ? 0 : kBobHeight * std::sin(bob * std::numbers::pi / 180);
    y = place_y - lift;
}

void GameOverOfferButton::describe(nlohmann::json& out) const {
    GameOverButton::describe(out);
    out["face"] = face == Face::video ? "video" : "customise";
    out["bob"] = bob;
}
