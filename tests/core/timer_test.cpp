// Timer games: the clock, the refills and the two ends of a timed game.
#include "build_settings.hpp"
#include "core/board_clearer.hpp"
#include "core/indicators.hpp"
#include "core/length_timers.hpp"
#include "core/star.hpp"
#include "core/timer_refill.hpp"
#include "support/game_fixture.hpp"

namespace {

constexpr int R = settings::kFrameRate;

class TimerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start_game(1);
    }
    bool over() { return screen().kind() == "GameOverScreen"; }
};

TEST_F(TimerTest, ClockRunsOutOnTheSixteenthTick) {
    // The builder has just gone: the first tick comes R + 1 frames later, then one a second.
    const int end = (R + 1) + 15 * R;
    frames(R + 1);
    EXPECT_EQ(st().time, 14);
    frames(end - (R + 1) - 1);
    EXPECT_FALSE(over());
    EXPECT_EQ(st().time, 0);
    frames(1);
    EXPECT_TRUE(over());
    EXPECT_EQ(st().dead, 1);
}

// About one deal in a hundred finds no column for some chip. After a 2048 that deal is
// made again from a new preset within the same game: the score, the 2048s and the clock
// carry on. (With seed 24 the second deal of the run is such a deal.)
TEST_F(TimerTest, FailedDealAfterA2048DealsAgainInTheSameGame) {
    start_game(1, 24);
    lay({{9}, {9}});
    st().time = 7;
    const ObjectId board_id = board().id();
    move_chip(1, 2);
    const long long score = st().score;
    const int time = st().time;
    ASSERT_GT(score, 0);
    frames_until([&] { return screen().exists<BoardBuilder>(); });
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    ASSERT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), board_id) << "the game screen was not restarted";
    EXPECT_EQ(st().score, score);
    EXPECT_EQ(st().twozerofoureight, 1);
    EXPECT_EQ(st().time, time);
    long long sum = 0;
    int chips = 0;
    screen().each<Chip>([&](Chip& c) {
        sum += 1LL << (c.level + 1);
        chips += 1;
    });
    EXPECT_EQ(sum, 2048) << "one whole board, nothing left of the failed deal";
    int resting = 0;
    for (int column = 1; column <= 6; ++column) resting += static_cast<int>(column_levels(column).size());
    EXPECT_EQ(resting, chips);
}

TEST_F(TimerTest, TimeGainsStopAtFifteen) {
    lay({{1}, {1}, {10}, {10}, {10}, {10}});
    st().time = 14;
    move_chip(1, 2);
    EXPECT_EQ(st().time, 15);
    EXPECT_EQ(screen().count<MultiplierPopup>(), 1);
}

TEST_F(TimerTest, RefillNeverMergesAndNeverFallsWhereTheLastChipLies) {
    struct Case {
        int top;       // level of the chip the refill must fall on (column 1)
        int expected;  // level of the refill
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE("onto level " + std::to_string(c.top));
        start_game(1);
        owe_refill_into_column_one({c.top});
        frames_until([&] { return column_levels(1).size() == 2; });
        EXPECT_EQ(column_levels(1), (std::vector<int>{c.top, c.expected}));
        EXPECT_EQ(column_levels(6), (std::vector<int>{5, 4}));
        frames(1);
        EXPECT_FALSE(screen().exists<TimerRefill>());
    }
}

TEST_F(TimerTest, RefillWithNoEligibleColumnDropsNothing) {
    owe_refill_into_column_one({10});
    frames(20);
    int chips = 0;
    screen().each<Chip>([&](Chip&) { ++chips; });
    EXPECT_EQ(chips, 7);
}

TEST_F(TimerTest, RefillOnAFullColumnEndsTheGameAfterEightyOneFrames) {
    st().time = 10;
    owe_refill_into_column_one({0, 1, 0, 1, 0, 1, 0});
    frames_until([&] {
        const TimerRefill* r = screen().first<TimerRefill>();
        return r && r->over_full;
    });
    // The landing frame was the first of the 81; the Board leaves in the 81st.
    frames(79);
    EXPECT_FALSE(over());
    EXPECT_EQ(st().time, 10);
    frames(1);
    EXPECT_TRUE(over());
    EXPECT_EQ(st().dead, 0);
}

TEST_F(TimerTest, ACoinStarNeverTakesTheBalancePastTheCap) {
    lay({{9}, {9}, {0, 1, 2}, {}, {}, {}});
    st().board_in_use = 8;
    st().time = 5;
    st().stars = 999'999'998;
    move_chip(1, 2);
    frames_until([&] { return screen().exists<BoardClearer>(); });
    EXPECT_EQ(st().stars, 999'999'999);
}

TEST_F(TimerTest, TwoThousandFortyEightPaysClearsAndDealsANewBoard) {
    lay({{9}, {9}, {0, 1, 2}, {}, {}, {}});
    st().board_in_use = 8;
    st().time = 5;
    st().stars = 9;
    move_chip(1, 2);
    ASSERT_TRUE(screen().exists<Star>());
    EXPECT_EQ(st().score, 2048);
    EXPECT_EQ(st().time, 7);
    frames_until([&] { return screen().exists<BoardClearer>(); });
    EXPECT_EQ(st().stars, 11);  // the gold board pays two coins a star
    EXPECT_EQ(st().twozerofoureight, 1);
    EXPECT_EQ(st().moves2, 0);
    frames_until([&] { return screen().exists<BoardBuilder>(); });
    EXPECT_EQ(st().score, 2048 + 4 + 8 + 16);  // plain values, no multiplier
    EXPECT_EQ(st().time, 13);                  // 2 seconds a chip
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    long long sum = 0;
    screen().each<Chip>([&](Chip& c) { sum += 1LL << (c.level + 1); });
    EXPECT_EQ(sum, 2048);

    const auto services = runner->dump()["services"];
    const std::string analytics = services["analytics"].dump();
    EXPECT_NE(analytics.find("Took 1 moves to get to 2048"), std::string::npos);
    EXPECT_NE(analytics.find("New board to 2048 in 0 minutes"), std::string::npos);
    EXPECT_NE(services["achievements"].dump().find(settings::kAch2048), std::string::npos);
}

TEST_F(TimerTest, EachStarPaysTwoCoinsOnTheGoldBoardAndOneOnEveryOther) {
    for (int b = 0; b <= 9; ++b) {
        SCOPED_TRACE("board " + std::to_string(b));
        start_game(1);
        st().board_in_use = b;
        st().stars = 9;
        lay({{9}, {9}, {0, 1}});
        move_chip(1, 2);
        ASSERT_TRUE(screen().exists<Star>());
        frames_until([&] { return screen().exists<BoardClearer>(); });
        EXPECT_EQ(st().stars, 9 + (b == 8 ? 2 : 1));
    }
}

TEST_F(TimerTest, ClockStandsStillWhileAStarFlies) {
    lay({{9}, {9}, {0, 1}});
    st().time = 9;
    move_chip(1, 2);
    frames_until([&] { return !screen().exists<Star>(); });
    EXPECT_EQ(st().time, 11);  // the merge's 2 seconds, no tick
}

TEST(LengthReports, WholeMinutesReckonSixtyFramesASecond) {
    EXPECT_EQ(whole_minutes(2 * 3600 - 1), 1);
    EXPECT_EQ(whole_minutes(3600 - 1), 0);
    EXPECT_EQ(whole_minutes(3600), 1);
}

}  // namespace

// A card over the game that lets it run on (the page's "turn your phone upright") keeps
// the player from the board: the deal goes on under it and only the clock waits. An ad
// holds the whole screen, deal and all. Either way the clock goes on once it closes.
class TimerUnderACard : public GameFixture {};

TEST_F(TimerUnderACard, TheDealGoesOnAndOnlyTheClockWaits) {
    struct Card : Overlay {
        bool lets_run = true;
        std::string_view kind() const override { return "Card"; }
        void draw(Canvas&, const View&) const override {}
        bool holds_screen() const override { return !lets_run; }
    };
    for (const bool lets_run : {true, false}) {
        SCOPED_TRACE(lets_run ? "a card that lets the game run" : "an overlay that holds it");
        make_runner(1);
        load();
        st().timermode = 1;
        st().scroll = 1;
        auto card = std::make_unique<Card>();
        Card& shown = *card;
        shown.lets_run = lets_run;
        runner->overlays().open(std::move(card));
        rt().start("GameScreen");
        frames(20 * R);
        EXPECT_EQ(screen().exists<BoardBuilder>(), !lets_run) << "the deal";
        EXPECT_EQ(st().time, 15) << "the clock";
        shown.close();
        frames_until([&] { return !screen().exists<BoardBuilder>(); });
        frames(2 * R + 2);
        EXPECT_LT(st().time, 15) << "the clock runs again once the card is gone";
    }
}
