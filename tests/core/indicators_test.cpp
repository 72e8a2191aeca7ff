// The new-best badge: it appears once the score passes the timer best, and from then on
// the timer best follows the score of the game in play, in both modes.
#include "build_settings.hpp"
#include "core/board_geometry.hpp"
#include "core/indicators.hpp"
#include "support/game_fixture.hpp"

namespace {

class IndicatorTest : public GameFixture {
protected:
    // The texts the Board drew in the last frame.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const DrawCommand& d : runner->last_frame().commands())
            if (d.type == DrawCommand::Type::Text) out.push_back(d.name);
        return out;
    }
};

TEST_F(IndicatorTest, PassingTheTimerBestShowsTheBadgeOnceAndTheBestFollowsTheScore) {
    for (const int timermode : {0, 1}) {
        SCOPED_TRACE(timermode ? "timer game" : "classic game");
        start_game(timermode);
        st().bestscore2 = 700;
        st().score = 700;
        frames(1);
        EXPECT_FALSE(screen().exists<NewBestBadge>()) << "equalling the best is not passing it";
        EXPECT_EQ(st().bestscore2, 700);

        st().score = 704;
        frames(1);
        ASSERT_EQ(screen().count<NewBestBadge>(), 1);
        const NewBestBadge* badge = screen().first<NewBestBadge>();
        EXPECT_EQ(badge->x, geo::kNewBestX);
        EXPECT_EQ(badge->y, geo::kNewBestY);
        EXPECT_EQ(st().bestscore2, 704);

        for (const long long score : {1000LL, 1236LL, 52000LL}) {
            st().score = score;
            frames(1);
            EXPECT_EQ(st().bestscore2, score);
            EXPECT_EQ(screen().count<NewBestBadge>(), 1);
            if (timermode == 1) {  // the timer HUD shows the best beside the score
                const auto drawn = texts();
                EXPECT_EQ(std::count(drawn.begin(), drawn.end(), std::to_string(score)), 2);
            }
        }
    }
}

}  // namespace
