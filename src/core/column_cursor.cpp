#include "core/column_cursor.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/board.hpp"
#include "core/board_builder.hpp"
#include "core/board_geometry.hpp"
#include "core/chip.hpp"
#include "core/slots.hpp"
#include "core/timer_refill.hpp"
#include "platform/runtime.hpp"

namespace {

// The frame's picture stands this far left of its column's chips and above the top row.
constexpr double kFrameLeft = 12, kFrameAbove = 56;
constexpr double kEmptyColumnY = 700;

}  // namespace

void ColumnCursor::on_create() {
    depth = kDepth;
    sprite = "spr_column_cursor";
    place();
}

void ColumnCursor::place() {
    x = geo::kColumnLeft[column - 1] - kFrameLeft;
    y = geo::kTopRowY - kFrameAbove;
    visible = runtime().keys_in_use();
}

void ColumnCursor::on_key(std::string_view name) {
    if (name == "Left") column = std::max(1, column - 1);
    if (name == "Right") column = std::min(geo::kColumns, column + 1);
    if (name.size() == 1 && name[0] >= '1' && name[0] < '1' + geo::kColumns) {
        column = name[0] - '0';
        tap();
    }
    if (name == "Return" || name == "Space" || name == "Down") tap();
    place();
    carry_lifted_chip();
}

// A lifted chip not yet dropped hangs over the cursor's column, as it hangs over the
// column a finger taps: the player sees where Return will drop it.
void ColumnCursor::carry_lifted_chip() {
    const Board* board = screen().first<Board>();
    if (!board || (board->drop != Board::kIdleOrRising && board->drop != Board::kWaiting)) return;
    if (Chip* lifted = screen().get<Chip>(board->select)) lifted->x = geo::kColumnLeft[column - 1];
}

void ColumnCursor::tap() {
    if (release_at_ || runtime().touch_held()) return;  // one touch at a time, as one finger
    const Vec2 at = tap_point();
    runtime().input(TouchBegan{at, true});
    release_at_ = at;
    release_in_ = 2;  // taken in the next frame, released in the one after
}

void ColumnCursor::on_end_frame() {
    bool dealing = false;
    screen().each<BoardBuilder>([&](BoardBuilder& b) { dealing = dealing || !dynamic_cast<TimerRefill*>(&b); });
    if (dealing && !dealing_) column = 1;
    dealing_ = dealing;
    place();  // a touch this frame hides it before it is drawn
    if (!release_at_ || --release_in_ > 0) return;
    runtime().input(TouchEnded{*release_at_, true});
    release_at_.reset();
}

Vec2 ColumnCursor::tap_point() const {
    const double middle = geo::kColumnLeft[column - 1] + geo::kChipW / 2;
    if (const Chip* top = slot_chip(screen(), column - 1)) return {middle, top->centre().y};
    return {middle, kEmptyColumnY};
}

void ColumnCursor::describe(nlohmann::json& out) const { out["column"] = column; }
