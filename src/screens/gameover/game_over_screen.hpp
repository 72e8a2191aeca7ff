// The end of a game: the heading, why the game ended, the summary revealed piece by
// piece (points, the mode's sign, moves or 2048 badges) and the result counted up to its
// value, after which the best of the mode is saved and the buttons slide in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/object.hpp"
#include "platform/screen.hpp"

namespace game_over {
inline constexpr double kHeaderY = 112, kBannerY = 214;
inline constexpr double kPanelY = 318, kPointsX = 166, kMovesX = 474, kDividerY = 352;
inline constexpr double kScoreBoxY = 580;
// The numbers' offsets from their pieces' origins.
inline constexpr double kPanelNumberDy = 40, kResultDy = -40, kBestDy = 70;
// The count-up's step a frame: points per move climb by 9, a timer total by 999.
inline constexpr std::int64_t kClassicStep = 9, kTimerStep = 999;
// The timer game's 2048 badges: up to five in a row this far apart, more as one badge
// this far left of the centre with the count written after it.
inline constexpr int kMaxBadgesInRow = 5;
inline constexpr double kBadgeStep = 24, kCountBadgeDx = -25, kCountScale = 0.7;
}  // namespace game_over

// A piece of the summary: it pops in, growing past its size and settling, in the first
// frames that it shows.
class SummaryPiece : public Object {
public:
    void on_frame() override;

protected:
    // The picture's white twin, drawn in its place on the dark backgrounds.
    std::string white_sprite;

    double pop_scale() const;
    // Its picture at the pop's scale; `white` draws the white twin instead.
    void draw_picture(Canvas& canvas, bool white) const;

private:
    int shown_ = 0;  // frames it has been visible
};

// "GAME OVER". It also runs the reveal: the points after one second, then the sign, the
// moves and the result half a second apart.
class GameOverHeader : public SummaryPiece {
public:
    std::string_view kind() const override { return "GameOverHeader"; }
    void on_create() override;
    void on_alarm(int index) override;
    void on_draw(Canvas& canvas) override;

private:
    int revealed_ = 0;
};

// Why the game ended: frame `dead` (0 the board ended, 1 the time ran out). A classic
// board only ends in its win, and says so.
class EndReasonBanner : public SummaryPiece {
public:
    std::string_view kind() const override { return "EndReasonBanner"; }
    void on_create() override;  // also reports the moves since the last 2048
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
};

class PointsPanel : public SummaryPiece {
public:
    std::string_view kind() const override { return "PointsPanel"; }
    void on_create() override;
    void on_draw(Canvas& canvas) override;
};

// Between the two cards: divided by (classic) or plus (timer).
class ModeDivider : public SummaryPiece {
public:
    std::string_view kind() const override { return "ModeDivider"; }
    void on_create() override;
};

// The moves of a classic game, or a timer game's 2048s as badges.
class MovesPanel : public SummaryPiece {
public:
    std::string_view kind() const override { return "MovesPanel"; }
    void on_create() override;  // also reports the 2048s of the game
    void on_draw(Canvas& canvas) override;
};

// Where the timer game's badges stand, as offsets from the panel's centre: `frame` 0 is
// the empty place of a game without a 2048, 1 an earned badge; `count` ("x7") follows a
// single badge when there are too many to show, left-aligned at the centre.
struct BadgeRow {
    std::array<double, game_over::kMaxBadgesInRow> offsets{};
    int badges = 0;
    int frame = 0;
    std::string count;
};
BadgeRow badge_row(int twozerofoureight);

// The result and the best of the mode. When created it reports the game to the
// leaderboard and the score achievements; once shown it counts the result up (a press
// skips to the end), then saves the best of the mode. `done` then drives the buttons.
class ScoreBox : public SummaryPiece {
public:
    std::int64_t goal = 0;  // the result: points per move (classic) or the total (timer)
    std::int64_t temp = 0;  // the value counted so far
    std::int64_t best = 0;  // the best shown: the stored best, raised as the count passes it
    // 0 counting (or not yet shown), 2 counted and saved, 3 to 8 as the buttons land.
    int done = 0;

    std::string_view kind() const override { return "ScoreBox"; }
    void on_create() override;
    void on_frame() override;
    void on_screen_press(Vec2 at) override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

    // Whether this game set a new best of its mode. A timer game's best follows its
    // points during play, so a best beaten by the points alone is already stored.
    bool new_best() const;

private:
    void finish();
    std::int64_t stored_best_ = 0;
    int finished_for_ = -1;  // frames since the count ended, for its flourish
};

// Points per move, rounded to the nearest whole number (a half rounds up); no moves
// count as one.
std::int64_t points_per_move(std::int64_t score, int moves);
// A timer game's total: its points and 2048 for every 2048 made.
std::int64_t game_total(std::int64_t score, int twozerofoureight);

void build_game_over_screen(Screen& screen);
