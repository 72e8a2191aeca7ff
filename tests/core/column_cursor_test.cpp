// The column cursor: a lifted chip hangs over the cursor's column as the cursor moves,
// and Return drops it there; put back over its own column it counts no move.
#include "core/column_cursor.hpp"
#include "support/game_fixture.hpp"

namespace {

class ColumnCursorTest : public GameFixture {
protected:
    void key(const char* name) {
        rt().input(KeyPressed{name});
        frames(1);
    }
    const Chip* lifted() { return screen().get<Chip>(board().select); }
};

TEST_F(ColumnCursorTest, ALiftedChipFollowsTheCursorAndDropsWhereItHangs) {
    struct Case {
        const char* what;
        std::vector<const char*> moves;  // keys pressed while the chip waits
        int lands_in;
        int moves_counted;
    };
    const Case cases[] = {
        {"two columns right", {"Right", "Right"}, 3, 1},
        {"right, then back", {"Right", "Left"}, 1, 0},
        {"past the end", {"Left", "Left"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(0);
        lay({{1}, {}, {}});
        key("Return");  // the cursor starts on column 1: lift its 4
        frames(1);      // its touch is taken in the next frame, as a finger's
        ASSERT_NE(lifted(), nullptr);
        frames_until([&] { return board().drop == Board::kWaiting; });
        for (const char* k : c.moves) {
            key(k);
            EXPECT_EQ(lifted()->x, geo::kColumnLeft[screen().first<ColumnCursor>()->column - 1]) << "after " << k;
            EXPECT_EQ(lifted()->y, geo::kLiftRowY) << "it still waits at the lift row";
        }
        key("Return");
        frames(1);
        frames_until([&] { return board().select.is_zero(); });
        EXPECT_EQ(column_levels(c.lands_in), std::vector<int>{1});
        EXPECT_EQ(st().moves, c.moves_counted);
    }
}

}  // namespace
