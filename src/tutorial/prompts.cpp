/*
 * Carries the tutorial to its end as a chain in which one object's removal creates the next. A
 * prompt comes in from the left, bounces to rest at xstart and leaves leftwards once its done()
 * holds. FirstPrompt gives way to SecondPrompt, or straight to WhiteOut on a win; WhiteOut waits
 * until no chips remain, whitens the view and opens the closing screen.
 */
#include "tutorial/prompts.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/board.hpp"
#include "core/board_clearer.hpp"
#include "core/chip.hpp"
#include "core/star.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"

using namespace prompts;

void Prompt::on_create() {
    sprite = "spr_prompt";
    mask = {-kBoxW / 2, -kBoxH / 2, kBoxW / 2, kBoxH / 2};
    depth = -30;
    const Screen& s = screen();
    xstart = s.view.x + kBoxW / 2;
    y = kY;
    x = xstart - (s.width / 2 + 200);
}

bool Prompt::tutorial_won() const { return screen().exists<Star>() || screen().exists<BoardClearer>(); }

void Prompt::on_frame() {
    if (done()) dismiss();
    hspeed = std::clamp(hspeed + pull, -kMaxSpeed, kMaxSpeed);
    if (move == 1 && x > xstart) {
        move = 2;
        pull = -kBounceGravity;
    }
    // Falling back past xstart sends the box right again at speed v, which loses kBounceDrop each
    // time; once v is no longer positive the box stops on xstart and move 0 ends the bouncing.
    if (move == 2 && x < xstart) {
        x = xstart;
        if (v > 0) {
            hspeed = v;
            v -= kBounceDrop;
        } else {
            hspeed = pull = 0;
            move = 0;
        }
    }
    if (fade > 0) {
        x -= fade;
        // The step grows as the box leaves: a fade of 10 moves it 10, then 20, then 30 to the
        // left.
        fade += 10;
        if (x + kBoxW / 2 + hspeed < screen().view.x) remove();
    }
}

void Prompt::on_draw(Canvas& canvas) {
    // Half see-through while it hides the chip the player holds.
    double shown = alpha;
    const Screen& s = screen();
    if (const Board* board = s.first<Board>())
        if (const Chip* lifted = s.get<Chip>(board->select); lifted && lifted->bbox().overlaps(bbox())) shown *= 0.5;
    canvas.sprite(sprite, 0, x, y, {1, 1, 0, shown});
    canvas.text(str, x, y, kTextSize, {255, 255, 255}, shown);
}

void Prompt::describe(nlohmann::json& out) const {
    out["str"] = str;
    out["xstart"] = xstart;
    out["move"] = move;
    out["v"] = v;
    out["fade"] = fade;
}

bool FirstPrompt::done() const {
    const GameState& s = state(*this);
    // Two moves without a score keep the prompt up; a win ends it at any count.
    return (s.moves > 1 && s.score > 0) || tutorial_won();
}

// The 2048 may come before the second prompt has had its turn (a 2048 on the first
// moves): the white-out follows the star whichever prompt is showing, so the tutorial
// always reaches its end.
void FirstPrompt::on_removed() {
    Screen& s = screen();
    if (tutorial_won()) {
        if (!s.exists<WhiteOut>()) s.create<WhiteOut>(0, 0);
        return;
    }
    s.create<SecondPrompt>(0, 0).str = "Get to 2048";
}

void SecondPrompt::on_removed() {
    if (!screen().exists<WhiteOut>()) screen().create<WhiteOut>(0, 0);
}

void WhiteOut::on_create() {
    depth = -1'000'000;
    alpha = 0;
}

void WhiteOut::on_frame() {
    if (screen().exists<Chip>()) return;
    // Past 0.99 the screen change has already been asked for, so this return keeps later frames
    // from asking again.
    if (alpha > 0.99) return;
    alpha += kStep;
    if (alpha > 0.99) runtime().goto_screen(screens::kTutorialDone);
}

void WhiteOut::on_draw(Canvas& canvas) {
    const View& v = screen().view;
    canvas.rect({v.x, v.y, v.x + v.w, v.y + v.h}, {255, 255, 255}, std::min(alpha, 1.0));
}
