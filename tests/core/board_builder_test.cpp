// Dealing: every preset adds up to 2048, and a dealt board never stacks a chip on its
// own level, never overfills a column, and drops its chips in the order they were dealt.
#include <numeric>

#include "core/board_geometry.hpp"
#include "core/timer_refill.hpp"
#include "support/game_fixture.hpp"

namespace {

TEST(Presets, EveryPresetAddsUpTo2048) {
    for (int p = 0; p < 10; ++p) {
        long long sum = 0;
        for (int level : presets::levels(p)) sum += 1LL << (level + 1);
        EXPECT_EQ(sum, 2048) << "preset " << p;
    }
}

class DealTest : public GameFixture {};

TEST_F(DealTest, DealtBoardsKeepTheirRulesOverManySeeds) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open_game_screen(seed);
        frames(1);  // the build happens in the builder's first frame
        if (!screen().exists<BoardBuilder>()) continue;  // restarted: no column fitted a chip
        // The opening drop takes the chips in creation order, one at a time.
        std::vector<std::int64_t> fallen;
        frames_until([&] {
            const BoardBuilder* b = screen().first<BoardBuilder>();
            if (b && !b->drops.is_zero() && (fallen.empty() || fallen.back() != b->drops.value))
                fallen.push_back(b->drops.value);
            return b == nullptr;
        });
        std::vector<std::int64_t> created;
        long long sum = 0;
        screen().each<Chip>([&](Chip& c) {
            created.push_back(c.id().value);
            sum += 1LL << (c.level + 1);
        });
        EXPECT_EQ(fallen, created);
        EXPECT_EQ(sum, 2048);
        for (int column = 1; column <= 6; ++column) {
            const auto levels = column_levels(column);
            int resting = 0;
            screen().each<Chip>([&](Chip& c) { resting += c.x == geo::kColumnLeft[column - 1]; });
            EXPECT_EQ(resting, static_cast<int>(levels.size())) << "every chip lies in a row";
            EXPECT_LE(levels.size(), 7u);
            for (std::size_t r = 1; r < levels.size(); ++r) EXPECT_NE(levels[r], levels[r - 1]);
        }
    }
}

TEST_F(DealTest, ScrollInComesBeforeTheDeal) {
    make_runner(5);
    load_saves(rt());
    rt().start("GameScreen");  // scroll is 0, as after the title
    EXPECT_EQ(screen().view.y, -1136);
    frames(22);
    EXPECT_FALSE(screen().exists<Chip>());
    EXPECT_LT(screen().view.y, 0);
    frames(1);  // the 23rd step reaches the resting position
    EXPECT_EQ(screen().view.y, 0);
    EXPECT_EQ(st().scroll, 1);
    frames(1);
    EXPECT_TRUE(screen().exists<Chip>());
}

// A chip that a builder is waiting for can go (a Popper, a test's hand): the builder
// then stops waiting for it instead of holding the board, the presses and the clock.
TEST_F(DealTest, BuilderNeverWaitsOnAChipThatHasGone) {
    open_game_screen(5);
    st().timermode = 1;
    st().tut = 1;
    frames(2);  // the deal, and the first chip starts to fall
    const BoardBuilder& builder = *screen().first<BoardBuilder>();
    Chip* first = screen().get<Chip>(builder.drops);
    ASSERT_NE(first, nullptr);
    first->pop = 1;
    first->remove();
    frames_until([&] { return !screen().exists<BoardBuilder>(); }, 400);

    // A refill whose chip goes while it falls ends too, and play goes on.
    lay({{0}, {10}, {10}, {10}, {10}, {5, 4}});
    move_chip(6, 6);
    const TimerRefill* refill = screen().first<TimerRefill>();
    frames_until([&] { refill = screen().first<TimerRefill>(); return refill && !refill->chip.is_zero(); });
    ASSERT_NE(refill, nullptr);
    screen().get<Chip>(refill->chip)->pop = 1;
    screen().get<Chip>(refill->chip)->remove();
    frames_until([&] { return !screen().exists<BoardBuilder>(); }, 10);
    const ObjectId bottom = chip_at(1, 1)->id();
    tap_column(1);
    EXPECT_EQ(board().select, bottom) << "the board takes presses again";
}

TEST_F(DealTest, RKeyRestartsTheScreenWhileDealing) {
    open_game_screen(5);
    frames(3);
    const ObjectId old_board = board().id();
    rt().input(KeyPressed{"R"});
    frames(1);
    EXPECT_EQ(screen().get(old_board), nullptr);
    EXPECT_TRUE(screen().exists<BoardBuilder>());
}

}  // namespace
