// ColumnCursor: the game by keys or a game controller. Left and Right move it over the
// six columns (it stops at the ends); Return, Space or Down tap its column, exactly as a
// finger would, so the Board's rules decide what happens; the keys 1 to 6 move it to
// their column and tap there. Each new board starts it on column 1. It is a frame over
// its column, shown while the player is on the keys and hidden from the next touch on.
#pragma once

#include <optional>

#include "platform/object.hpp"

class ColumnCursor : public Object {
public:
    static constexpr int kDepth = 50;  // behind the chips, in front of the board

    int column = 1;  // 1..6; a new game starts on column 1

    std::string_view kind() const override { return "ColumnCursor"; }
    void on_create() override;
    void on_key(std::string_view name) override;
    void on_end_frame() override;
    void describe(nlohmann::json& out) const override;

private:
    // Over its column, and shown while the player is on the keys.
    void place();
    void carry_lifted_chip();
    // Taps the column: the touch goes down now and up one frame after it is taken, as
    // the runner's `tap` does.
    void tap();
    // Where the tap lands: on the column's top chip (so that an armed Popper pops it), or
    // in the middle of an empty column.
    Vec2 tap_point() const;

    std::optional<Vec2> release_at_;
    int release_in_ = 0;
    bool dealing_ = false;  // a new board is being dealt (a refill is no new board)
};
