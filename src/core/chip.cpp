#include "core/chip.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "art/sounds.hpp"
#include "build_settings.hpp"
#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "core/board_clearer.hpp"
#include "core/indicators.hpp"
#include "core/slots.hpp"
#include "kit/feel.hpp"
#include "kit/game_state.hpp"
#include "kit/rules.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

namespace {
constexpr double kOutOfPlayX = 99999;  // where a popped chip waits while its column settles
constexpr double kCollapseStep = 5;
constexpr int kCollapsePasses = 8;
// A chip dropped on another column is drawn sliding there: each frame it covers this
// share of the way left, so even the widest move ends within a few frames.
constexpr double kSlideShare = 0.6;

// A chip resting in one of the rows of a column, and neither a chip that a builder is
// still bringing in (a refill, a chip of a board being dealt) nor one falling into the
// gap of a popped chip. Such a chip may pass a row's position at the end of a frame;
// popping it would leave whoever moves it waiting for it.
bool resting(const Chip& c) {
    const Screen& s = c.screen();
    const auto& rows = geo::kRowTop;
    if (geo::column_of(c.x) < 0 || std::find(rows.begin(), rows.end(), c.y) == rows.end()) return false;
    if (falling_in(s, c.id())) return false;
    bool collapsing = false;
    s.each<Chip>([&](const Chip& popped) {
        if (popped.pop == 1 && popped.x == kOutOfPlayX)
            collapsing = collapsing || std::find(popped.fall.begin(), popped.fall.end(), c.id()) != popped.fall.end();
    });
    return !collapsing;
}
}  // namespace

int burst_colour(int level) {
    static constexpr int kColour[10] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 4};
    return level >= 0 && level < 10 ? kColour[level] : 0;
}

Chip::Chip(int level_) : level(level_) {
    mask = {0, 0, geo::kChipW, geo::kChipH};
    solid = true;
    depth = kNormalDepth;
}

void Chip::on_create() {
    startx = x;
    take_look();
}

void Chip::take_look() { sprite = "spr_chip_set" + std::to_string(state(*this).chips_in_use); }

void Chip::on_draw(Canvas& canvas) {
    // Only the drawing slides; the rules see the chip where they put it. A chip that
    // jumps further than the board is wide (out of play, just made) is shown there at once.
    if (!drawn_ || std::abs(x - shown_x_) > geo::kBoardW) shown_x_ = x;
    else shown_x_ += (x - shown_x_) * kSlideShare;
    if (std::abs(x - shown_x_) < 1) shown_x_ = x;
    drawn_ = true;
    if (y < geo::kHiddenY) return;  // chips above the HUD line are not drawn
    frame = level;
    canvas.sprite(sprite, level, shown_x_, y, {xscale, yscale, angle, alpha, false});
}

// The armed Popper takes a press on a resting chip before the Board sees it.
void Chip::on_press(Vec2) {
    GameState& s = state(*this);
    if (s.pop != 1) return;
    Board* board = screen().first<Board>();
    if (board && board->select == id()) return;  // the lifted chip cannot be popped
    if (!resting(*this)) return;
    if (runtime().game_services().available()) runtime().game_services().post_achievement(settings::kAchPowerUp, 100);
    s.pop = 2;
    s.pid = id();
    s.pid2 = x;
    s.pid3 = y;
    screen().create<Burst>(centre().x, centre().y, burst_colour(level));
    runtime().audio().play("pop");
    x = kOutOfPlayX;
    for (int r = 0; r < geo::kRows; ++r) {
        fall[r] = ObjectId::none();
        screen().each<Chip>([&](Chip& c) {
            if (&c != this && c.x == s.pid2 && c.y == geo::kRowTop[r]) fall[r] = c.id();
        });
    }
    pop = 1;
}

// A popped chip lets the chips of its column fall into the gap, merging on the way.
void Chip::on_frame() {
    if (pop != 1 || x != kOutOfPlayX) return;
    Screen& s = screen();
    for (int pass = 0; pass < kCollapsePasses; ++pass) {
        for (ObjectId& ref : fall) {
            Chip* c = s.get<Chip>(ref);
            if (!c) continue;
            if (s.place_free(*c, 0, kCollapseStep)) {
                c->y += kCollapseStep;
                continue;
            }
            Chip* below = s.touching<Chip>(*c, 0, kCollapseStep);
            if (below && below->solid && below->level == c->level && c->level < rules::kTopLevel) {
                c->level += 1;
                if (c->level == rules::kTopLevel) celebrate_2048(s, c->centre(), c->id());
                s.create<Burst>(below->centre().x, below->centre().y, burst_colour(below->level));
                below->remove();
                c->y += kCollapseStep;
            } else {
                s.move_down_to_contact(*c);
                ref = ObjectId::none();
            }
        }
    }
    bool settled = true;
    for (ObjectId& ref : fall) {
        if (!s.get<Chip>(ref)) ref = ObjectId::none();
        if (!ref.is_none()) settled = false;
    }
    if (settled) {
        refresh_slots(s);
        remove();
    }
}

// The removal rule: a merged-away chip scores its points times the multiplier.
void Chip::on_removed() {
    Screen& s = screen();
    if (pop == 1 || s.exists<BoardClearer>()) return;
    if (level >= rules::kTopLevel) return;
    GameState& st = state(*this);
    st.score += chip_points(level) * st.multi;
    s.create<MultiplierPopup>(x, y, st.multi - 1);
    const int chain = st.multi;
    st.multi += 1;
    if (chain >= 2) buzz(runtime(), feel::kChainBuzz);  // the drop goes on merging
    if (level <= 8) {
        runtime().audio().play(art::merge_sound(chain));
    } else {
        runtime().audio().play("2048");
        if (st.timermode == 0)
            if (Board* board = s.first<Board>()) board->canpress = 0;
    }
}

void Chip::describe(nlohmann::json& out) const {
    out["level"] = level;
    out["solid"] = solid;
    out["pop"] = pop;
    out["startx"] = json_number(startx);
    static constexpr const char* kNames[7] = {"a", "b", "c", "d", "e", "f", "g"};
    for (int r = 0; r < 7; ++r) out[kNames[r]] = json_ref(screen(), fall[r]);
}
