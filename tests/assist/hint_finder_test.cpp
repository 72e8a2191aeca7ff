// The hint: which move a search picks given the order it drew, the second highlight 60
// frames later, the next search 600 frames after that, and the reminder flash over a
// power-up button.
#include <algorithm>
#include <set>
#include <utility>

#include "assist/hint_finder.hpp"
#include "assist/power_up_buttons.hpp"
#include "build_settings.hpp"
#include "support/game_fixture.hpp"

namespace {

constexpr int R = settings::kFrameRate;
using Point = std::pair<double, double>;

// The order a search draws is random, so the tests on source and target read it back from the
// finder's own lists and work out the expected pair from that, instead of assuming one particular
// draw.
class HintTest : public GameFixture {
protected:
    // Starts a fresh finder on the board as it lies and runs up to its search, which
    // comes 5 seconds later and not a frame sooner. `before_search` runs in the last
    // frame before it. Returns the finder, or null when the search removed it.
    HintFinder* search(const std::function<void()>& before_search = [] {}) {
        // Marks left by an earlier run would break the check for no sparkles below and the counts
        // the callers make, so a test can call this repeatedly on one board.
        screen().remove_all<Sparkle>();
        screen().remove_all<PowerUpFlash>();
        start_hint_finder(screen());
        frames(5 * R - 1);
        EXPECT_TRUE(sparkles().empty());
        before_search();
        frames(1);
        return screen().first<HintFinder>();
    }
    std::vector<Point> sparkles() {
        std::vector<Point> out;
        screen().each<Sparkle>([&](const Sparkle& s) { out.emplace_back(s.x, s.y); });
        return out;
    }
    static Point centre(const Chip* c) { return {c->x + 40, c->y + 48}; }
    // The first column in the drawn order that belongs to the set. The result of the find is
    // dereferenced unchecked, so the order must hold at least one of the columns.
    static int first_of(const std::vector<int>& order, std::set<int> columns) {
        return *std::find_if(order.begin(), order.end(), [&](int k) { return columns.contains(k); });
    }
};

TEST_F(HintTest, MergeSourceFollowsTheDrawnOrderAndTakesTheLowestMatch) {
    start_game(0);
    lay({{4}, {1}, {4}, {2}, {3}, {4}});  // equal tops in columns 1, 3 and 6 only
    std::set<int> sources;
    for (int run = 0; run < 6; ++run) {
        HintFinder* f = search();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->hint_list.size(), 6u);
        const int s = first_of(f->hint_list, {1, 3, 6});
        // The target is the lowest other column with an equal top, whatever the order: a draw of
        // 5, 6, 2, 1, 3, 4 gives source 6 and target 1, and only source 1 has to look on to column
        // 3.
        const int t = s == 1 ? 3 : 1;
        SCOPED_TRACE("source " + std::to_string(s));
        EXPECT_EQ(sparkles(), std::vector<Point>{centre(chip_at(s, 1))});
        EXPECT_EQ(f->hint, chip_at(t, 1)->id());
        frames(60);
        EXPECT_EQ(sparkles().back(), centre(chip_at(t, 1)));
        sources.insert(s);
    }
    EXPECT_GT(sources.size(), 1u) << "every search drew the same source";
}

TEST_F(HintTest, LiftedChipIsAMergeSourceButNeverATarget) {
    start_game(0);
    // Once column 1's top chip is lifted, the two 4s are the only equal pair: one in the air, one
    // resting in column 2.
    lay({{6, 4}, {7, 4}, {0}, {1}, {2}});
    tap_column(1);
    frames_until([&] { return board().drop == Board::kWaiting; });
    const Chip* lifted = screen().get<Chip>(board().select);
    std::set<bool> resting_tried_first;
    for (int run = 0; run < 8; ++run) {
        HintFinder* f = search();
        ASSERT_NE(f, nullptr);
        // Whichever of the two comes first, the hint is the lifted chip onto the resting one.
        resting_tried_first.insert(first_of(f->hint_list, {1, 2}) == 2);
        EXPECT_EQ(sparkles(), std::vector<Point>{centre(lifted)});
        EXPECT_EQ(f->hint, chip_at(2, 2)->id());
    }
    EXPECT_EQ(resting_tried_first.size(), 2u) << "both orders should have been drawn";
}

TEST_F(HintTest, MoveIntoAnEmptyColumnIsMarkedUnderTheFloor) {
    start_game(0);
    lay({{}, {}, {}, {3, 1, 0}});
    for (int run = 0; run < 3; ++run) {
        HintFinder* f = search();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(sparkles(), std::vector<Point>{centre(chip_at(4, 3))});
        // Every column but 4 is empty, so the first entry of check_list that isn't the source's
        // own column is the target: a list starting 4, 2 gives 2.
        const int t = f->check_list[0] != 4 ? f->check_list[0] : f->check_list[1];
        EXPECT_EQ(f->hint_column, t);
        frames(60);
        // An empty column has no chip to mark, so the spot is worked out from the column: for t =
        // 3, x is 80 + 192 = 272.
        EXPECT_EQ(sparkles().back(), (Point{80 + 96 * (t - 1), 1056}));
        EXPECT_EQ(f->hint_column, 0);
        EXPECT_TRUE(f->hint_list.empty() && f->check_list.empty());
    }
}

TEST_F(HintTest, TargetThatGoesBeforeTheSecondHighlightGetsNoneAndTheNextSearchStillWaits) {
    start_game(0);
    lay({{6}, {3}, {}, {}, {3}});  // equal tops in columns 2 and 5
    HintFinder* f = search();
    ASSERT_NE(f, nullptr);
    const int s = first_of(f->hint_list, {2, 5});
    // The columns add up to 7, so 2 gives 5 and 5 gives 2.
    const int t = 7 - s;
    EXPECT_EQ(sparkles(), std::vector<Point>{centre(chip_at(s, 1))});
    frames(60 - 1);
    EXPECT_EQ(sparkles().size(), 1u);
    frames(1);
    EXPECT_EQ(sparkles(), (std::vector<Point>{centre(chip_at(s, 1)), centre(chip_at(t, 1))}));

    // Counted from the second highlight, not from the search. Both sparkles must have faded by the
    // last of these frames, so the one seen next belongs to the new search.
    frames(600 - 1);
    EXPECT_TRUE(sparkles().empty());
    frames(1);
    ASSERT_EQ(sparkles().size(), 1u);
    Chip* target = screen().get<Chip>(f->hint);
    ASSERT_NE(target, nullptr);
    target->pop = 1;
    target->remove();  // as if it merged away
    // The frame of the second highlight passes with only the source marked. The finder drops the
    // stale id, and the 600 frames to the next search still run from here.
    frames(60);
    EXPECT_EQ(sparkles().size(), 1u);
    EXPECT_TRUE(f->hint.is_zero());
    frames(600 - 1);
    EXPECT_TRUE(sparkles().empty());
    frames(1);
    EXPECT_EQ(sparkles().size(), 1u);
}

TEST_F(HintTest, SingleChipEndsTheFinderForGood) {
    // A timer game has power-up buttons, so the missing flash below shows that a search without a
    // hint gives no reminder either.
    start_game(1);
    lay({{3}});
    EXPECT_EQ(search(), nullptr);
    EXPECT_TRUE(sparkles().empty());
    EXPECT_FALSE(screen().exists<PowerUpFlash>());
    tap_column(1);
    // Long enough for a finder started by the tap to have reached its search.
    frames(5 * R + 10);
    EXPECT_FALSE(screen().exists<HintFinder>());
    EXPECT_TRUE(sparkles().empty());
}

TEST_F(HintTest, EachSearchFlashesOneButtonAsAReminder) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> board;
        int time;  // at the search
        std::set<std::string> pictures;  // what may flash; every one of them does in time
        int almostdead;
    };
    const std::string freezer = "spr_pu_freezer_flash", booster = "spr_pu_booster_flash",
                      popper = "spr_pu_popper_flash";
    const Case cases[] = {
        {"a chip in row 7", {{0, 1, 0, 1, 0, 1, 2}, {3}}, 15, {popper}, 1},
        {"5 seconds left", {{3, 2}, {4}}, 5, {freezer, booster}, 0},
        {"time to spare", {{3, 2}, {4}}, 15, {freezer, booster, popper}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(1);
        lay(c.board);
        std::set<std::string> seen;
        for (int run = 0; run < 9; ++run) {
            // The clock runs during the five seconds before each search, so it is topped up for
            // every run; otherwise nine runs would use it up.
            st().time = 15;
            // Set in the last frame, so the search sees exactly this time. Set at the start, a 5
            // would have run down before the search came.
            search([&] { st().time = c.time; });
            EXPECT_EQ(st().almostdead, c.almostdead);
            const auto flashes = screen().all<PowerUpFlash>();
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_TRUE(c.pictures.contains(flashes[0]->sprite)) << flashes[0]->sprite;
            seen.insert(flashes[0]->sprite);
            screen().each<PowerUpButton>([&](const PowerUpButton& b) {
                if (b.flash_sprite() == flashes[0]->sprite) {
                    EXPECT_EQ(flashes[0]->x, b.x);
                    EXPECT_EQ(flashes[0]->y, b.y);
                }
            });
        }
        // Equality checks both ways: no other picture flashed, and each allowed one came up within
        // the nine runs.
        EXPECT_EQ(seen, c.pictures);
    }
}

TEST_F(HintTest, ClassicGameHintsWithoutAnyFlash) {
    start_game(0);
    lay({{2}, {2}});
    ASSERT_NE(search(), nullptr);
    EXPECT_EQ(sparkles().size(), 1u);
    EXPECT_FALSE(screen().exists<PowerUpFlash>());
}

}  // namespace
