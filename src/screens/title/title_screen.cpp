#include "screens/title/title_screen.hpp"

#include <nlohmann/json.hpp>

#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/screen_names.hpp"
#include "kit/slide_backdrop.hpp"
#include "kit/theme.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/services_buttons.hpp"

namespace {

constexpr double kPlayW = 460, kPlayH = 136, kRound = 120;
constexpr double kBestScoreSize = 34;
// The small tags of the title: "CONTINUE" astride a play button's top edge at the right,
// the mode over the best score.
constexpr int kContinueTag = 0, kTimerTag = 3;
constexpr double kContinueTagDx = 150, kContinueTagDy = -kPlayH / 2 + 6;
constexpr double kModeTagDy = -42;

// The tagline under the name: a deep coral on the light looks, a pale one on the dark.
constexpr double kTaglineDy = 130, kTaglineSize = 24;
constexpr Rgb kTaglineOnLight{184, 62, 38}, kTaglineOnDark{255, 196, 172};

// The game's name, big and friendly, over the play buttons, and its tagline.
class TitleLogo : public Object {
public:
    std::string_view kind() const override { return "TitleLogo"; }
    void on_create() override { sprite = "spr_title_logo"; }
    void on_draw(Canvas& canvas) override {
        draw_self(canvas);
        const int bg = state(*this).bg_in_use;
        const bool light = shows_white(ThemedText::best_score, bg);
        constexpr std::string_view kTagline = "MERGE YOUR WAY TO 2048";
        text_plate(canvas, kTagline, x, y + kTaglineDy, kTaglineSize, light, bg, alpha);
        canvas.text(kTagline, x, y + kTaglineDy, kTaglineSize, light ? kTaglineOnDark : kTaglineOnLight, alpha);
    }
};

bool play_scroll_started(Screen& title) {
    bool started = false;
    title.each<PlayButtonBase>([&](PlayButtonBase& b) { started = started || b.scrolling != 0; });
    return started;
}

}  // namespace

TitleHooks& title_hooks() {
    static TitleHooks hooks;
    return hooks;
}

void PlayButtonBase::on_create() {
    take_picture("spr_play_button", mode_, kPlayW, kPlayH);
    state(*this).scroll = 0;  // the next game opens with its scroll-in
    const auto& waits = title_hooks().saved_game_waits;
    continues = waits && waits(runtime(), mode_) ? 1 : 0;
}

void PlayButtonBase::on_draw(Canvas& canvas) {
    Button::on_draw(canvas);
    if (continues == 1)
        canvas.sprite("spr_title_tag", kContinueTag + mode_, x + kContinueTagDx, y + kContinueTagDy, {.alpha = alpha});
}

void PlayButtonBase::on_click() {
    if (play_scroll_started(screen())) return;
    state(*this).timermode = mode_;
    state(*this).daily = 0;
    state(*this).resume = 1;  // a saved game of this mode goes on where it was left
    scrolling = 1;
}

void PlayButtonBase::on_frame() {
    if (scrolling != 1) return;
    View& view = screen().view;
    view.y += title::kScrollStep;
    if (view.y > title::kScrollEndY) {
        scrolling = 2;  // done: the game opens at the end of this frame
        runtime().goto_screen(screens::kGame);
    }
}

void PlayButtonBase::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["scrolling"] = scrolling;
    out["continues"] = continues;
}

void TimerPlayButton::on_draw(Canvas& canvas) {
    PlayButtonBase::on_draw(canvas);
    canvas.sprite("spr_title_tag", kTimerTag, kCentreX, title::kBestScoreY + kModeTagDy, {.alpha = alpha});
    const GameState& s = state(*this);
    themed_text(canvas, ThemedText::best_score, s.bg_in_use, "best score: " + std::to_string(s.bestscore2),
                kCentreX, title::kBestScoreY, kBestScoreSize, alpha);
}

namespace {

constexpr double kDailyW = 400, kDailyH = 76;
constexpr double kDailyTextDx = 30;  // the words stand right of the calendar leaf
constexpr double kDailyDateDy = -11, kDailyStatusDy = 15;
constexpr double kDailyDateSize = 27, kDailyStatusSize = 18;
constexpr Rgb kDailyInk{74, 36, 0};

std::optional<DailyBoard> today(Runtime& rt) {
    VerifiedGames* verified = rt.game_services().verified();
    return verified ? verified->daily() : std::nullopt;
}

bool classic_game_waits(Runtime& rt) {
    const auto& waits = title_hooks().saved_game_waits;
    return waits && waits(rt, 0);
}

}  // namespace

void DailyButton::on_create() { take_picture("spr_daily_button", 0, kDailyW, kDailyH); }

std::string DailyButton::status() const {
    Runtime& rt = runtime();
    const std::optional<DailyBoard> board = today(rt);
    if (!board) return "needs the server";
    if (classic_game_waits(rt)) return "finish your classic game first";
    if (!board->played) return "not played yet";
    return board->rank > 0 ? "played: rank " + std::to_string(board->rank) + ", now practice" : "played: now practice";
}

bool DailyButton::accepts_press() const {
    Runtime& rt = runtime();
    return today(rt) && !classic_game_waits(rt);
}

void DailyButton::on_draw(Canvas& canvas) {
    Button::on_draw(canvas);
    const std::optional<DailyBoard> board = today(runtime());
    const std::string date = board ? "DAILY " + board->date : "DAILY";
    canvas.text(date, x + kDailyTextDx, y + kDailyDateDy, kDailyDateSize, kDailyInk, alpha);
    canvas.text(status(), x + kDailyTextDx, y + kDailyStatusDy, kDailyStatusSize, kDailyInk, alpha);
}

void DailyButton::on_click() {
    if (!accepts_press() || play_scroll_started(screen())) return;
    // Today's deal as a new classic game: the scroll of the classic button, then the
    // deal from the daily ticket (or, once played, the same deal as practice).
    start_play_scroll(screen(), 0);
    state(*this).daily = 1;
    state(*this).resume = 0;
}

void DailyButton::describe(nlohmann::json& out) const {
    Button::describe(out);
    const std::optional<DailyBoard> board = today(runtime());
    out["date"] = board ? board->date : "";
    out["played"] = board && board->played;
    out["status"] = status();
}

void TitleShopButton::on_create() { take_picture("spr_round_button", 0, kRound, kRound); }

void TitleShopButton::on_click() {
    state(*this).room_prev = screens::kTitle;
    runtime().goto_screen(screens::kShop);
}

void TitleLeaderboardButton::on_create() { take_picture("spr_round_button", 1, kRound, kRound); }
void TitleLeaderboardButton::on_click() {
    open_services_view(runtime(), ServicesView::leaderboards, SignInFirst::on_android);
}

void TitleAchievementsButton::on_create() { take_picture("spr_round_button", 2, kRound, kRound); }
void TitleAchievementsButton::on_click() {
    open_services_view(runtime(), ServicesView::achievements, SignInFirst::on_android);
}

void TitleBanner::on_alarm(int) {
    GameState& s = state(*this);
    if (s.TD != 0) return;
    // A play button's scroll has started: the ad would land on the game. The title's
    // next visit asks for it instead.
    if (play_scroll_started(screen())) return;
    s.TD = 1;
    runtime().interstitial().show();
}

void build_title_screen(Screen& screen) {
    using namespace title;
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);
    // Below the title, all the way the play scroll goes.
    screen.create<SlideBackdrop>(0, 0, screen.height, kScrollEndY + screen.view.h - screen.height);
    screen.create<TitleLogo>(kCentreX, kLogoY);
    screen.create<PlayButton>(kCentreX, kPlayY);
    screen.create<TimerPlayButton>(kCentreX, kTimerPlayY);
    screen.create<TitleShopButton>(kRoundX[0], kRoundRowY);
    screen.create<TitleLeaderboardButton>(kRoundX[1], kRoundRowY);
    screen.create<TitleAchievementsButton>(kRoundX[2], kRoundRowY);
    if (screen.runtime().game_services().verified()) screen.create<DailyButton>(kCentreX, kDailyY);
    screen.create<OptionsButton>(0, 0);
    screen.create<TitleBanner>(0, 0);
    screen.create<RestartKey>(0, 0);
}

void start_play_scroll(Screen& title, int mode) {
    title.each<PlayButtonBase>([&](PlayButtonBase& b) {
        if (b.mode() == mode) b.on_click();
    });
}
