/*
 * Records a finished game and plays its summary. Building the screen counts the game in the
 * statistics, saves, and creates the pieces, whose on_create hooks report to analytics and the
 * game services. GameOverHeader's alarm then makes the hidden pieces visible in turn, ending with
 * ScoreBox, which starts counting only once it is visible. When the count ends, ScoreBox saves the
 * best and sets `done`, which the buttons watch to drop in one after another. The pieces share
 * GameState, so the order in which they are created and read it matters.
 */
#include "screens/gameover/game_over_screen.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "core/score_achievements.hpp"
#include "kit/display_scaler.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/save_files.hpp"
#include "kit/theme.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "screens/gameover/game_over_buttons.hpp"

namespace {

using namespace game_over;

constexpr double kPanelNumberSize = 46, kPanelNumberWidth = 196;
constexpr double kResultSize = 84, kResultWidth = 440, kBestSize = 40;
constexpr double kNumberWidthPerDigit = 0.6;  // Roboto Black digits, as a share of the size
// The pop of a piece as it appears, and the flourish of the result as its count ends.
constexpr int kPopFrames = 12, kFlourishFrames = 14;
constexpr double kFlourishGrow = 0.22;
// The "NEW BEST!" badge hangs at the result box's top-right corner, tilted.
constexpr double kNewBestDx = 196, kNewBestDy = -112, kNewBestTilt = 10;

// The size at which a number fills no more than `width`.
double fitted(const std::string& digits, double size, double width) {
    // At size 46 a digit takes 27.6 units, so seven digits (193.2) fit in 196 unchanged, while
    // eight shrink to 196 / 4.8, about 40.8. The string is never empty, as it comes from
    // std::to_string.
    return std::min(size, width / (kNumberWidthPerDigit * static_cast<double>(digits.size())));
}

// Grows from half its size past its full size and back, over kPopFrames.
double ease_out_back(double t) {
    // With c3 = c1 + 1 the curve starts at exactly 0 and ends at exactly 1, peaking near 1.1 on
    // the way. pop_scale halves that and adds a half, so a piece goes from 0.5 through about 1.05
    // to 1.
    constexpr double c1 = 1.70158, c3 = c1 + 1;
    const double u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

void number(Canvas& canvas, std::int64_t value, double x, double y, double size, double width, double alpha) {
    const std::string digits = std::to_string(value);
    canvas.text(digits, x, y, fitted(digits, size, width), kThemedTextColour, alpha);
}

}  // namespace

// ---- the pieces

void SummaryPiece::on_frame() {
    // Frames count only while the piece is visible, so a hidden piece starts its pop when it is
    // revealed, not when it is created.
    if (visible && shown_ < kPopFrames) ++shown_;
}

double SummaryPiece::pop_scale() const {
    return 0.5 + 0.5 * ease_out_back(std::min(1.0, static_cast<double>(shown_) / kPopFrames));
}

void SummaryPiece::draw_picture(Canvas& canvas, bool white) const {
    // Only the size is scaled here, not the position. Callers that draw numbers on the picture
    // multiply their offsets and sizes by the same pop_scale, or the text would drift off the
    // picture during the pop.
    const double s = pop_scale();
    canvas.sprite(white ? white_sprite : sprite, static_cast<int>(frame), x, y, {xscale * s, yscale * s, angle, alpha});
}

void GameOverHeader::on_create() {
    sprite = "spr_game_over_header";
    white_sprite = "spr_game_over_header_white";
    alarm[0] = settings::kFrameRate;
}

void GameOverHeader::on_alarm(int) {
    Screen& s = screen();
    Object* next = nullptr;
    // Each alarm reveals one piece and sets the next alarm, until the fourth reveal leaves it
    // unset. The result thus appears two and a half seconds after the screen opens. A piece that
    // is not found is passed over without stopping the sequence.
    switch (revealed_++) {
        case 0: next = s.first<PointsPanel>(); break;
        case 1: next = s.first<ModeDivider>(); break;
        case 2: next = s.first<MovesPanel>(); break;
        case 3: next = s.first<ScoreBox>(); break;
        default: return;
    }
    if (next) next->visible = true;
    if (revealed_ < 4) alarm[0] = settings::kFrameRate / 2;
}

void GameOverHeader::on_draw(Canvas& canvas) {
    draw_picture(canvas, shows_white(ThemedText::game_over_header, state(*this).bg_in_use));
}

void EndReasonBanner::on_create() {
    GameState& s = state(*this);
    const bool won = s.timermode == 0 && s.dead == 0;
    sprite = won ? "spr_end_reason_won" : "spr_end_reason";
    white_sprite = won ? "spr_end_reason_won_white" : "spr_end_reason_white";
    frame = s.dead == 1 ? 1 : 0;
    const char* category =
        s.dead == 1 ? "Moves to gameover time ran out" : "Moves to gameover chips stacked too high";
    runtime().analytics().event(category, "Gameover in " + std::to_string(s.moves2) + " moves");
    // Cleared only after the event above has read it.
    s.moves2 = 0;
}

void EndReasonBanner::on_draw(Canvas& canvas) {
    draw_picture(canvas, shows_white(ThemedText::end_reason, state(*this).bg_in_use));
}

void EndReasonBanner::describe(nlohmann::json& out) const { out["frame"] = state(*this).dead; }

void PointsPanel::on_create() {
    sprite = "spr_points_panel";
    visible = false;
}

void PointsPanel::on_draw(Canvas& canvas) {
    draw_picture(canvas, false);
    const double s = pop_scale();
    number(canvas, state(*this).score, x, y + kPanelNumberDy * s, kPanelNumberSize * s, kPanelNumberWidth * s, alpha);
}

void ModeDivider::on_create() {
    sprite = "spr_mode_divider";
    frame = state(*this).timermode;
    visible = false;
}

void MovesPanel::on_create() {
    sprite = "spr_moves_panel";
    frame = state(*this).timermode;
    visible = false;
    runtime().analytics().event("2048 Achieved",
                                "2048 earned " + std::to_string(state(*this).twozerofoureight) + " times");
}

void MovesPanel::on_draw(Canvas& canvas) {
    draw_picture(canvas, false);
    const GameState& st = state(*this);
    const double s = pop_scale(), row_y = y + kPanelNumberDy * s;
    if (st.timermode == 0) {
        // ScoreBox::on_create has raised `moves` to at least 1 by now, so the card shows the same
        // divisor that the result was worked out with.
        number(canvas, st.moves, x, row_y, kPanelNumberSize * s, kPanelNumberWidth * s, alpha);
        return;
    }
    const BadgeRow row = badge_row(st.twozerofoureight);
    const SpriteDraw how{s, s, 0, alpha};
    for (int k = 0; k < row.badges; ++k) canvas.sprite("spr_badge_2048", row.frame, x + row.offsets[k] * s, row_y, how);
    if (!row.count.empty())
        canvas.text(row.count, x, row_y, kPanelNumberSize * kCountScale * s, kThemedTextColour, alpha, Align::Left);
}

BadgeRow badge_row(int n) {
    BadgeRow row;
    // Without a 2048 one badge is still drawn, in frame 0, because the count below is raised to at
    // least 1.
    row.frame = n > 0 ? 1 : 0;
    if (n > kMaxBadgesInRow) {
        row.badges = 1;
        row.offsets[0] = kCountBadgeDx;
        row.count = "x" + std::to_string(n);
        return row;
    }
    row.badges = std::max(n, 1);
    // Centres the row on the panel: two badges stand at -12 and 12, three at -24, 0 and 24.
    for (int k = 0; k < row.badges; ++k) row.offsets[k] = (k - (row.badges - 1) / 2.0) * kBadgeStep;
    return row;
}

// ---- the result

std::int64_t points_per_move(std::int64_t score, int moves) {
    const std::int64_t m = std::max(moves, 1);
    // Adding half the divisor before the integer division rounds to nearest; doubling both sides
    // keeps that half whole. For 7 points in 2 moves, (14 + 2) / 4 gives 4.
    return (2 * score + m) / (2 * m);
}

std::int64_t game_total(std::int64_t score, int twozerofoureight) {
    // The count is widened before it is multiplied, so the product is worked out in 64 bits. A
    // score of 1000 with two 2048s makes 5096.
    return score + 2048 * static_cast<std::int64_t>(twozerofoureight);
}

void ScoreBox::on_create() {
    sprite = "spr_score_box";
    visible = false;
    GameState& s = state(*this);
    frame = s.timermode;
    // The achievements below compare this total in classic games too, although classic's own
    // result is points per move.
    const std::int64_t total = game_total(s.score, s.twozerofoureight);
    GameServices& services = runtime().game_services();
    if (services.available()) {  // in both modes
        // Each mode's board ranks its own result, as the game over shows it: classic's
        // points per move, timer's total. The timer best goes to the timer board after
        // every game.
        if (s.timermode == 1) services.post_score(settings::kLeaderboard, total);
        else services.post_score(settings::kLeaderboardClassic, points_per_move(s.score, s.moves));
        // In a timer game this is still the best from before the count-up, as finish() has not
        // run; the new total has its own post above.
        services.post_score(settings::kLeaderboard, s.bestscore2);
        for (const ScoreAchievement& a : kScoreAchievements)
            if (total > a.above) services.post_achievement(a.id, 100);
    }
    // Written back to the shared state, not just used here, because MovesPanel and the share text
    // read `moves` later.
    if (s.moves < 1) s.moves = 1;
    goal = s.timermode == 1 ? total : points_per_move(s.score, s.moves);
    // stored_best_ keeps the value from before the count while `best` climbs, so that new_best()
    // can compare the two.
    best = stored_best_ = s.timermode == 1 ? s.bestscore2 : s.bestscore;
    temp = 0;
    done = 0;
}

void ScoreBox::on_frame() {
    SummaryPiece::on_frame();
    // This must come before the early return below: `done` is no longer 0 once the flourish runs.
    if (finished_for_ >= 0 && finished_for_ < kFlourishFrames) ++finished_for_;
    if (!visible || done != 0) return;
    temp += state(*this).timermode == 1 ? kTimerStep : kClassicStep;
    // The clamp makes the equality test below certain to succeed. A classic goal of 500 reaches
    // 495 after 55 frames and stops at 500 on the 56th; a goal of 0 finishes on the first.
    if (temp >= goal) temp = goal;
    best = std::max(best, temp);
    if (temp == goal) finish();
}

void ScoreBox::on_screen_press(Vec2) {
    // Once the count has ended, later presses do nothing, so finish() saves and plays its fanfare
    // once.
    if (!visible || done != 0) return;
    temp = goal;
    best = std::max(best, temp);
    finish();
}

void ScoreBox::finish() {
    GameState& s = state(*this);
    SaveFiles saves(runtime().storage());
    if (s.timermode == 1) {
        s.bestscore2 = best;
        saves.write_best_score2(s);
    } else {
        s.bestscore = best;
        saves.write_best_score(s);
    }
    // 2 is the turn of the first button, NewGameButton; each button adds one as it lands, which
    // releases the next.
    done = 2;
    finished_for_ = 0;
    if (new_best()) {
        runtime().audio().play("2048");  // a new best deserves a fanfare
        s.stats.best_day[s.timermode == 1 ? 1 : 0] = day_number(runtime().device().today());
        saves.write_stats(s);
    }
}

bool ScoreBox::new_best() const {
    const GameState& s = state(*this);
    // The first test turns true as soon as the count passes the old best. The second covers a
    // timer game without a 2048: with 3000 points, play has already stored 3000, so the count only
    // equals it, and the match with the score marks the new best once the count is over.
    return best > stored_best_ || (s.timermode == 1 && s.score > 0 && stored_best_ == s.score && temp == goal);
}

void ScoreBox::on_draw(Canvas& canvas) {
    draw_picture(canvas, false);
    const double s = pop_scale();
    double flourish = 1;
    // Half a sine wave: the number swells to 1.22 times its size at frame 7 and is back by frame
    // 14. Before the count ends finished_for_ is -1 and nothing swells.
    if (finished_for_ >= 0 && finished_for_ < kFlourishFrames)
        flourish += kFlourishGrow * std::sin(std::numbers::pi * finished_for_ / kFlourishFrames);
    number(canvas, temp, x, y + kResultDy * s, kResultSize * s * flourish, kResultWidth * s * flourish, alpha);
    number(canvas, best, x, y + kBestDy * s, kBestSize * s, kResultWidth * s, alpha);
    if (new_best())
        canvas.sprite("spr_new_best", 0, x + kNewBestDx * s, y + kNewBestDy * s, {s * flourish, s * flourish, -kNewBestTilt, alpha});
}

void ScoreBox::describe(nlohmann::json& out) const {
    out["goal"] = goal;
    out["temp"] = temp;
    out["best"] = best;
    out["done"] = done;
}

// ---- the screen

void build_game_over_screen(Screen& screen) {
    Runtime& rt = screen.runtime();
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);  // also black around the view
    GameState& s = state(rt);
    // A timer game counts as won with at least one 2048, a classic game when `dead` is 0. The last
    // argument below is the number of 2048s, which for a classic game is 1 if won and 0 if not.
    const bool won = s.timermode == 1 ? s.twozerofoureight > 0 : s.dead == 0;
    count_game_end(s.stats, s.timermode, won, s.timermode == 1 ? s.twozerofoureight : won ? 1 : 0);
    SaveFiles saves(rt.storage());
    saves.write_stars(s);  // the coins of the game are kept now, and the game is counted
    saves.write_stats(s);
    // In the order the game is reported: the leaderboard, the 2048s, the end.
    screen.create<GameOverHeader>(kCentreX, kHeaderY);
    // Created ahead of the backup and the announcement, which need the goal that its on_create
    // works out. Its `best` is still the stored one here, hence the max with the goal in both.
    const ScoreBox& box = screen.create<ScoreBox>(kCentreX, kScoreBoxY);
    if (OnlineAccount* account = rt.game_services().account()) {
        // The server keeps the progress as it stands after this game, so that it can
        // move to another device: the best as the count-up is about to write it.
        GameState after = s;
        std::int64_t& best = s.timermode == 1 ? after.bestscore2 : after.bestscore;
        best = std::max(best, box.goal);
        account->back_up(progress_backup(after).dump());
    }
    rt.device().announce("Game over. Score " + std::to_string(box.goal) + ", best " +
                         std::to_string(std::max(box.goal, box.best)) + ".");
    buzz(rt, feel::kGameOverBuzz);
    screen.create<MovesPanel>(kMovesX, kPanelY);
    screen.create<EndReasonBanner>(kCentreX, kBannerY);
    screen.create<PointsPanel>(kPointsX, kPanelY);
    screen.create<ModeDivider>(kCentreX, kDividerY);
    screen.create<NewGameButton>(kCentreX, kNewGameY);
    screen.create<GameOverLeaderboardButton>(kRoundX[0], kRoundRowY);
    screen.create<GameOverAchievementsButton>(kRoundX[1], kRoundRowY);
    screen.create<HomeButton>(kRoundX[2], kRoundRowY);
    screen.create<ShareButton>(kShareX, kLastRowY);
    screen.create<GameOverOfferButton>(kOfferX, kLastRowY);
    screen.create<RestartKey>(0, 0);
}
