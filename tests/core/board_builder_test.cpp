// Dealing: every preset adds up to 2048, and a dealt board never stacks a chip on its
// own level, never overfills a column, and drops its chips in the order they were dealt.
#include <numeric>

#include "core/board_geometry.hpp"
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
