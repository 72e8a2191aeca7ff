#include "core/timer_refill.hpp"

#include <nlohmann/json.hpp>

#include "core/board.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "core/slots.hpp"
#include "core/star.hpp"
#include "kit/game_state.hpp"
#include "kit/rules.hpp"
#include "platform/audio.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

void TimerRefill::on_create() {
    Screen& s = screen();
    const bool other_builder = s.count<BoardBuilder>() > 1;
    if (other_builder || s.exists<Star>()) return remove();

    // Never into the column where the last lifted chip now lies, never onto a 2048.
    const Board* board = s.first<Board>();
    const Chip* last = board ? s.get<Chip>(board->prev) : nullptr;
    const int last_column = last ? geo::column_of(last->x) : -1;
    std::vector<int> eligible;
    for (int k = 0; k < geo::kColumns; ++k) {
        const Chip* top = slot_chip(s, k);
        if (k != last_column && !(top && top->level == rules::kTopLevel)) eligible.push_back(k);
    }
    if (eligible.empty()) return remove();
    Rng& rng = runtime().rng();
    column = eligible[rng.range(0, static_cast<int>(eligible.size()) - 1)];

    // A refill never merges with the chip it falls on.
    const Chip* top = slot_chip(s, column);
    int level = rng.range(0, 1);
    if (top && top->level == 0) level = 1;
    if (top && top->level == 1) level = 0;
    chip = s.create<Chip>(geo::kColumnLeft[column], s.view.y - geo::kChipH, level).id();
}

void TimerRefill::on_frame() {
    Screen& s = screen();
    if (over_full) return stacked_too_high();
    Chip* c = s.get<Chip>(chip);
    if (!c) return remove();  // its chip has gone: nothing to wait for
    for (int step = 0; step < kDropStepsPerFrame; ++step) {
        if (s.place_free(*c, 0, kDropStep)) {
            c->y += kDropStep;
            continue;
        }
        s.move_down_to_contact(*c);
        refresh_slots(s);
        if (c->y < geo::kOverFullY) {
            over_full = true;
            stacked_too_high();
        } else {
            runtime().audio().play("tap");
            end_board_builders(s);
        }
        return;
    }
}

// The chips stacked above the top row: hold for 80 frames, then the game is over.
void TimerRefill::stacked_too_high() {
    Board* board = screen().first<Board>();
    if (!board) return;
    if (board->wait == 0) runtime().audio().play("tap");
    board->wait += 1;
    if (board->wait > 80) {
        state(*this).dead = 0;
        board->leave_screen();
    }
}

void TimerRefill::describe(nlohmann::json& out) const {
    out["column"] = column + 1;
    out["chip"] = json_ref(screen(), chip);
}
