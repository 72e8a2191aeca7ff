// The new-best badge: it appears once the score passes the timer best, and from then on
// the timer best follows the score of the game in play, in both modes. And the rest of
// what tells the player what happened: the badges of a chain, the clock's last seconds,
// a dropped chip's slide.
#include "build_settings.hpp"
#include "core/board_geometry.hpp"
#include "core/indicators.hpp"
#include "support/game_fixture.hpp"

namespace {

class IndicatorTest : public GameFixture {
protected:
    // The last frame's drawing of a text.
    const DrawCommand* drawn_text(const std::string& text) {
        for (const DrawCommand& d : runner->last_frame().commands())
            if (d.type == DrawCommand::Type::Text && d.name == text) return &d;
        return nullptr;
    }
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

TEST_F(IndicatorTest, AFirstGameHasNoBestToBeatSoTheBadgeStaysUnseen) {
    for (const long long best : {0LL, 10LL}) {
        start_game(1);
        st().bestscore2 = best;
        st().score = 16;
        frames(1);
        ASSERT_EQ(screen().count<NewBestBadge>(), 1);
        EXPECT_EQ(screen().first<NewBestBadge>()->visible, best > 0) << "best " << best;
        EXPECT_EQ(st().bestscore2, 16);  // the best follows the score either way
    }
}

TEST_F(IndicatorTest, AChainsBadgesStandAboveTheChipsAndItsMergesClimbInPitch) {
    start_game(0);
    lay({{2, 1}, {1}, {}, {}, {}, {}});
    runner->dump();  // forget the sounds so far
    move_chip(2, 1);
    ASSERT_EQ(column_levels(1), std::vector<int>{3});
    const Chip* made = chip_at(1, 1);
    screen().each<MultiplierPopup>([&](const MultiplierPopup& p) {
        EXPECT_LE(p.bbox().bottom, made->y) << "a badge covers the chip the chain made";
    });
    std::vector<std::string> merges;
    const auto sounds = runner->dump()["sounds"];
    for (const auto& s : sounds)
        if (s["name"].get<std::string>().starts_with("merge")) merges.push_back(s["name"]);
    EXPECT_EQ(merges, (std::vector<std::string>{"merge", "merge2"}));
}

TEST_F(IndicatorTest, TheLastFiveSecondsAreRedAndBeatAtEachTickUnlessFrozen) {
    struct Case {
        int time, freeze;
        Rgb colour;
    };
    const Rgb normal{70, 69, 69}, red{255, 59, 48}, cyan{0, 229, 255};
    for (const Case& c : {Case{6, 0, normal}, Case{5, 0, red}, Case{1, 0, red}, Case{3, 200, cyan}}) {
        start_game(1);
        st().time = c.time;
        st().freeze = c.freeze;
        frames(1);
        const DrawCommand* seconds = drawn_text(std::to_string(c.time));
        ASSERT_NE(seconds, nullptr) << c.time;
        EXPECT_EQ(seconds->colour, c.colour) << c.time << " s, freeze " << c.freeze;
    }
    // Right after a tick the red digits swell, and settle back before the next one.
    start_game(1);
    st().time = 4;
    frames_until([&] { return st().time == 3; });
    frames(1);
    EXPECT_GT(drawn_text("3")->size, geo::kHudTextSize);
    frames(settings::kFrameRate / 2);
    EXPECT_EQ(drawn_text("3")->size, geo::kHudTextSize);
}

TEST_F(IndicatorTest, ADroppedChipSlidesToItsColumnInTheDrawingOnly) {
    start_game(0);
    lay({{0}, {}, {}, {}, {}, {}});
    tap_column(1);
    frames_until([&] { return board().drop == Board::kWaiting; });
    frames(1);
    const Chip* chip = screen().get<Chip>(board().select);
    ASSERT_NE(chip, nullptr);
    const ObjectId id = chip->id();
    auto drawn_x = [&] {
        const Chip* c = screen().get<Chip>(id);
        for (const DrawCommand& d : runner->last_frame().commands())
            if (d.type == DrawCommand::Type::Sprite && d.name == c->sprite && d.y == c->y) return d.x;
        return -1.0;
    };
    tap_column(6);
    EXPECT_EQ(screen().get<Chip>(id)->x, geo::kColumnLeft[5]) << "the rules see it in its column at once";
    const double first = drawn_x();
    EXPECT_GT(first, geo::kColumnLeft[0]);
    EXPECT_LT(first, geo::kColumnLeft[5]);
    frames(8);
    EXPECT_EQ(drawn_x(), screen().get<Chip>(id)->x);
}

}  // namespace

