/*
 * Draws the whole help page from one frame counter: on_frame steps t round a loop of 150 frames,
 * and each picture works out from t where its chips, taps and signs stand. No picture stores a
 * position, so a frame depends on t alone and the stories restart together when t returns to 0.
 * on_draw lays down the cards and words first and the four pictures after them, so the chips come
 * out on top. The chips, the small board and the heading follow the looks in use, read from the
 * game state at each draw.
 */
#include "screens/howtoplay/how_to_play.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/theme.hpp"
#include "platform/geometry.hpp"
#include "platform/runtime.hpp"

using how_to_play::kLoopFrames;

namespace {

constexpr double kHeadingY = 130, kHeadingSize = 60;
constexpr double kCardLeft = 24, kCardRight = 616;
// Each panel: its top and height; the picture on the left, the words from kTextX.
constexpr std::array<double, 4> kPanelTop{200, 414, 628, 814};
// Cards are 14 apart: the first ends at 200 + 200 = 400 and the next starts at 414. A height must
// also hold its panel's words: the timer's eighth line stands 72 + 7 * 26 = 254 down a card of
// 292.
constexpr std::array<double, 4> kPanelH{200, 200, 172, 292};
constexpr double kTextX = 264, kTitleDy = 32, kTitleSize = 28, kFirstLineDy = 72, kLineStep = 26, kLineSize = 21;
constexpr Rgb kCard{255, 255, 255}, kTitleInk{91, 79, 224}, kWell{62, 52, 150};
// The pictures' chips are the game's at half size: 40 x 48.
constexpr double kSmall = 0.5, kChipW = 80 * kSmall, kChipH = 96 * kSmall;

struct Panel {
    const char* title;
    std::vector<const char*> lines;
};
// Entry k goes on the card at kPanelTop[k], and on_draw pairs the pictures with the cards in the
// same order, so a panel moves only together with all of these. Each string is drawn as one line,
// broken by hand to fit beside the picture.
const std::array<Panel, 4> kPanels{{
    {"LIFT AND DROP", {"Tap a column to lift its", "top chip, tap another to", "drop it. It rests on an",
                       "empty well or on a chip", "as big or bigger."}},
    {"MERGE DOWN", {"Equal chips merge into", "the next, which goes on", "merging down. Each merge",
                    "of one drop counts more:", "x1, x2, x3 ..."}},
    {"CLASSIC", {"One board that adds up to", "2048: merge it into one.", "Your result is points per", "move."}},
    {"TIMER", {"15 seconds; a merge adds 2.", "A small chip drops in", "after every lift.", "Each 2048 flies off as a",
               "coin star, and a new board", "is dealt. Freezer: the clock", "stops 5 s. Booster: +5 s.",
               "Popper: pops a chip."}},
}};

// A well of the pictures: a column of the board in its dark colour.
void well(Canvas& canvas, double x, double top, double bottom) {
    canvas.rect({x - 4, top, x + kChipW + 4, bottom}, kWell);
}

// A fingertip's tap, shown for a few frames where the picture's player taps.
void tap_mark(Canvas& canvas, double x, double y, int since) {
    // since is negative before the tap is due and 12 or more once it has faded, so callers can
    // pass t minus the start frame without a test. In between the mark grows from half size while
    // its alpha falls from 0.7 towards 0.
    if (since < 0 || since >= 12) return;
    const double grow = 0.5 + since / 24.0;
    canvas.sprite("spr_text_plate", 0, x, y, {.xscale = grow, .yscale = grow, .alpha = 0.7 * (1 - since / 12.0)});
}

}  // namespace

void HowToPlayPage::on_frame() {
    if (decoration_still(runtime())) {
        // Frame 149 comes after every movement has ended: the chip is dropped, the merges have
        // reached 32, the 2048 is made and the clock reads 3.
        t = kLoopFrames - 1;  // the pictures stand still at the end of their story
        return;
    }
    t = (t + 1) % kLoopFrames;
}

// level is the frame in the chip sheet, and frame n shows 2 to the power n + 1: 0 is a 2, 3 is a
// 16, 10 is a 2048. The callers lay out cx, cy as the chip's top left corner.
void HowToPlayPage::chip(Canvas& canvas, int level, double cx, double cy, double scale) const {
    canvas.sprite("spr_chip_set" + std::to_string(state(*this).chips_in_use), level, cx, cy,
                  {.xscale = scale, .yscale = scale, .alpha = alpha});
}

void HowToPlayPage::on_draw(Canvas& canvas) {
    const int bg = state(*this).bg_in_use;
    themed_text(canvas, ThemedText::options_heading, bg, "HOW TO PLAY", x, kHeadingY, kHeadingSize, alpha);
    for (std::size_t k = 0; k < kPanels.size(); ++k) {
        const double top = kPanelTop[k], bottom = top + kPanelH[k];
        // The shadow is the card's own shape 5 lower, drawn first so that only a strip below the
        // card shows.
        canvas.rect({kCardLeft, top + 5, kCardRight, bottom + 5}, Rgb{0, 0, 0}, 0.12 * alpha);
        canvas.rect({kCardLeft, top, kCardRight, bottom}, kCard, alpha);
        canvas.text(kPanels[k].title, kTextX, top + kTitleDy, kTitleSize, kTitleInk, alpha, Align::Left);
        double line_y = top + kFirstLineDy;
        for (const char* line : kPanels[k].lines) {
            canvas.text(line, kTextX, line_y, kLineSize, kThemedTextColour, alpha, Align::Left);
            line_y += kLineStep;
        }
    }
    lift_and_drop(canvas, kPanelTop[0]);
    merge_down(canvas, kPanelTop[1]);
    classic(canvas, kPanelTop[2]);
    timer(canvas, kPanelTop[3]);
}

// A 4 on an 8 is lifted, waits at the lift row, and is dropped on a 16 in the third well.
void HowToPlayPage::lift_and_drop(Canvas& canvas, double top) const {
    constexpr std::array<double, 3> kWellX{56, 120, 184};
    // Rows are counted up from the floor: with these sizes row1 is top + 138, row2 top + 90, and
    // the lift row top + 8, above the wells' upper edge at top + 64.
    const double floor = top + 188, row1 = floor - kChipH - 2, row2 = row1 - kChipH, lift = top + 8;
    for (double wx : kWellX) well(canvas, wx, top + 64, floor + 2);
    chip(canvas, 2, kWellX[0], row1, kSmall);
    chip(canvas, 3, kWellX[2], row1, kSmall);
    double cx = kWellX[0], cy = row2;
    // The ifs run in time order and a later one overrides an earlier. The chip rises over frames
    // 20 to 39 (at 30 it is halfway, top + 49), waits until 60, changes well at once while still
    // up, and has landed at 80.
    if (t >= 20 && t < 40) cy = row2 - (row2 - lift) * (t - 20) / 20.0;
    if (t >= 40) cy = lift;
    if (t >= 60) cx = kWellX[2];
    if (t >= 60 && t < 80) cy = lift + (row2 - lift) * (t - 60) / 20.0;
    if (t >= 80) cy = row2;
    chip(canvas, 1, cx, cy, kSmall);
    // Each tap starts two frames before the movement it causes, at 18 for the lift and 58 for the
    // drop.
    tap_mark(canvas, kWellX[0] + kChipW / 2, floor - 20, t - 18);
    tap_mark(canvas, kWellX[2] + kChipW / 2, floor - 80, t - 58);
}

// A 4 falls on a 4 over an 8 over a 16: 8 (x1), then 16 (x2), then 32 (x3).
void HowToPlayPage::merge_down(Canvas& canvas, double top) const {
    constexpr double kX = 120;
    const double row1 = top + 146, row2 = row1 - kChipH, row3 = row2 - kChipH, start = top + 4;
    well(canvas, kX, top + 50, row1 + kChipH + 2);
    // The clamp holds a chip at a before t0 and at b after t1, so a chip can wait before it falls:
    // the first 4 stays at start until frame 20 and is halfway at 25.
    auto between = [&](double a, double b, int t0, int t1) { return a + (b - a) * std::clamp((t - t0) / double(t1 - t0), 0.0, 1.0); };
    if (t < 30) {
        chip(canvas, 3, kX, row1, kSmall);
        chip(canvas, 2, kX, row2, kSmall);
        chip(canvas, 1, kX, row3, kSmall);
        chip(canvas, 1, kX, between(start, row3, 20, 30), kSmall);
    } else if (t < 40) {
        // From here each stage replaces the two equal chips with one of the next level, which
        // starts in the upper row and falls on the next equal chip. The 8 made at frame 30 rests
        // two frames, then reaches the lower 8 at 40, where the next stage begins.
        chip(canvas, 3, kX, row1, kSmall);
        chip(canvas, 2, kX, row2, kSmall);
        chip(canvas, 2, kX, between(row3, row2, 32, 40), kSmall);
    } else if (t < 50) {
        chip(canvas, 3, kX, row1, kSmall);
        chip(canvas, 3, kX, between(row2, row1, 42, 50), kSmall);
    } else {
        chip(canvas, 4, kX, row1, kSmall);
    }
    // Multiplier m appears at frame 30 + 10 * m, when its merge happens, beside the row where the
    // merged chip then stands. It stays until the loop restarts, so the end shows all three.
    const std::array<double, 3> popup_y{row3 + kChipH / 2, row2 + kChipH / 2, row1 + kChipH / 2};
    for (int m = 0; m < 3; ++m)
        if (t >= 30 + 10 * m)
            canvas.sprite("spr_multiplier", m, kX + kChipW + 48, popup_y[static_cast<std::size_t>(m)],
                          {.xscale = 0.7, .yscale = 0.7, .alpha = alpha});
}

// The board itself, small, with the one 2048 it adds up to.
void HowToPlayPage::classic(Canvas& canvas, double top) const {
    constexpr double kScale = 0.15, kX = 78;
    const GameState& s = state(*this);
    const int b = s.board_in_use;
    const double board_y = top + 10;
    // Board 0 has a sprite of its own, so the others are numbered one lower in their sheet: board
    // 3 is frame 2.
    canvas.sprite(b == 0 ? "spr_board_default" : "spr_boards", b == 0 ? 0 : b - 1, kX, board_y,
                  {.xscale = kScale, .yscale = kScale, .alpha = alpha});
    // Column 3, row 1 of the board: its left edge 212 and its top 680 into the board.
    const bool made = t >= 40;
    // Offsets are in full-size board units and scaled with the board, so the chips keep their
    // place in the column. Until frame 40 two 1024s are stacked, the upper one chip height (96)
    // higher; then a single 2048 takes the lower place.
    chip(canvas, made ? 10 : 9, kX + 212 * kScale, board_y + 680 * kScale, kScale);
    if (!made) chip(canvas, 9, kX + 212 * kScale, board_y + (680 - 96) * kScale, kScale);
}

// The clock running down, a refill dropping in, a coin star, and the three power-ups.
void HowToPlayPage::timer(Canvas& canvas, double top) const {
    constexpr double kClockScale = 0.7;
    canvas.sprite("spr_clock", 0, 44, top + 18, {.xscale = kClockScale, .yscale = kClockScale, .alpha = alpha});
    // Whole division drops one second every 12 frames: 15 for frames 0 to 11, down to 3 from frame
    // 144. The floor of 3 below matters only if the loop is made longer.
    const int seconds = 15 - t / 12;
    canvas.text(std::to_string(std::max(seconds, 3)), 44 + 128 * kClockScale, top + 18 + 32 * kClockScale, 30,
                kThemedTextColour, alpha);
    // The refill falls 3 a frame and comes to rest after 20 frames, at top + 138.
    const double refill_y = top + 78 + std::min(60.0, t * 3.0);
    well(canvas, 60, top + 74, top + 190);
    chip(canvas, 0, 60, std::min(refill_y, top + 190 - kChipH - 2), kSmall);
    const art::Sprite* star = art::find("spr_star");
    // When the star is not found the count is 1, which keeps the picture at frame 0. Otherwise the
    // star turns one picture every 4 frames.
    const int turns = star ? star->frames : 1;
    canvas.sprite("spr_star", (t / 4) % turns, 190, top + 130, {.xscale = 1.2, .yscale = 1.2, .alpha = alpha});
    constexpr std::array<const char*, 3> kPowerUps{"spr_pu_freezer", "spr_pu_booster", "spr_pu_popper"};
    for (std::size_t k = 0; k < kPowerUps.size(); ++k)
        canvas.sprite(kPowerUps[k], 0, 44 + 70 * static_cast<double>(k), top + 212,
                      {.xscale = 0.7, .yscale = 0.7, .alpha = alpha});
}

void HowToPlayPage::describe(nlohmann::json& out) const { out["t"] = t; }

void build_how_to_play_screen(Screen& screen) {
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);
    screen.create<BackButton>(0, 0);
    // The page's x centres only the heading; the cards and pictures use fixed positions and would
    // not move with it.
    screen.create<HowToPlayPage>(kCentreX, 0);
    screen.create<RestartKey>(0, 0);
}
