// Dealing: every preset adds up to 2048, and a dealt board never stacks a chip on its
// own level, never overfills a column, and drops its chips in the order they were dealt.
#include <array>
#include <functional>

#include "core/board_geometry.hpp"
#include "core/timer_refill.hpp"
#include "support/game_fixture.hpp"

namespace {

TEST(Presets, EachPresetHoldsItsChipsAndAddsUpTo2048) {
    // Chips of levels 0 (a 2) to 9 (a 1024) in each of the ten presets.
    constexpr int kCounts[10][10] = {
        {4, 8, 3, 4, 2, 1, 2, 0, 1, 1}, {4, 6, 4, 4, 2, 1, 2, 0, 1, 1}, {6, 7, 3, 4, 2, 3, 1, 2, 2, 0},
        {4, 2, 6, 4, 0, 4, 3, 3, 1, 0}, {4, 4, 5, 4, 0, 0, 3, 2, 2, 0}, {6, 3, 5, 2, 1, 4, 5, 2, 1, 0},
        {4, 4, 5, 2, 3, 3, 5, 0, 2, 0}, {2, 5, 7, 5, 3, 0, 2, 4, 1, 0}, {4, 4, 1, 4, 3, 5, 0, 2, 0, 1},
        {2, 9, 1, 5, 2, 1, 2, 0, 1, 1},
    };
    constexpr int kChips[10] = {26, 25, 30, 27, 24, 29, 28, 29, 24, 24};
    for (int p = 0; p < 10; ++p) {
        SCOPED_TRACE("preset " + std::to_string(p));
        std::array<int, 11> counts{};
        long long sum = 0;
        for (int level : presets::levels(p)) {
            ASSERT_GE(level, 0);
            ASSERT_LE(level, 9) << "no preset holds a 2048";
            counts[level] += 1;
            sum += 1LL << (level + 1);
        }
        for (int level = 0; level < 10; ++level) EXPECT_EQ(counts[level], kCounts[p][level]) << "level " << level;
        EXPECT_EQ(static_cast<int>(presets::levels(p).size()), kChips[p]);
        EXPECT_EQ(sum, 2048);
    }
}

class DealTest : public GameFixture {};

TEST_F(DealTest, DealtBoardsKeepTheirRulesOverManySeeds) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open_game_screen(seed);
        frames(1);  // the build happens in the builder's first frame
        // Every preset fits on six columns whatever its order, so no deal restarts; a seed
        // that dealt no preset board would check nothing.
        ASSERT_TRUE(screen().exists<BoardBuilder>()) << "the deal restarted or dealt no preset board";
        ASSERT_TRUE(screen().exists<Chip>());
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
    load();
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
    frames(2);  // the deal, and the first chip starts to fall
    const BoardBuilder& builder = *screen().first<BoardBuilder>();
    Chip* first = screen().get<Chip>(builder.drops);
    ASSERT_NE(first, nullptr);
    first->pop = 1;
    first->remove();
    frames_until([&] { return !screen().exists<BoardBuilder>(); }, 400);

    // A refill whose chip goes while it falls ends too, and play goes on.
    owe_refill_into_column_one({0});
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

// A refill is a board builder too: R restarts the game screen while either is at work.
TEST_F(DealTest, RKeyRestartsTheGameScreenWhileABoardBuilderWorks) {
    struct Case {
        const char* what;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"a deal", [this] { open_game_screen(5); frames(3); }},
        {"a refill", [this] {
             start_game(1);
             owe_refill_into_column_one({0});
             frames_until([&] { return screen().exists<TimerRefill>(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        ASSERT_TRUE(screen().exists<BoardBuilder>());
        const ObjectId old_board = board().id();
        rt().input(KeyPressed{"R"});
        frames(1);
        EXPECT_EQ(screen().kind(), "GameScreen");
        EXPECT_EQ(screen().get(old_board), nullptr);
        EXPECT_NE(screen().first<Board>(), nullptr);
        EXPECT_TRUE(screen().exists<BoardBuilder>()) << "a fresh board is being dealt";
        EXPECT_FALSE(screen().exists<TimerRefill>());
    }
}

}  // namespace
