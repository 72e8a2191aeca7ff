// Play on the board: lifting, dropping, refusals, merge chains, moves and the column tops.
#include <functional>

#include "assist/hint_finder.hpp"
#include "build_settings.hpp"
#include "core/board_clearer.hpp"
#include "core/board_geometry.hpp"
#include "core/indicators.hpp"
#include "core/slots.hpp"
#include "core/star.hpp"
#include "core/timer_refill.hpp"
#include "support/game_fixture.hpp"

namespace {

class BoardTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        start_game(0);
    }
};

TEST(TapBands, EachTouchSelectsAtMostOneColumn) {
    struct Case { double x; int column; };
    for (const Case c : {Case{39, -1}, {40, 0}, {135, 0}, {136, 1}, {231, 1}, {232, 2}, {519, 4}, {520, 5},
                         {599, 5}, {600, -1}, {0, -1}})
        EXPECT_EQ(geo::column_at(c.x), c.column) << "x = " << c.x;
}

TEST_F(BoardTest, MergeChainScoresEachMergeTimesTheGrowingMultiplier) {
    lay({{1}, {3, 2, 1}});  // a 4 beside a column 16, 8, 4
    tap_column(1);
    frames_until([&] { return board().drop == Board::kWaiting; });
    tap_column(2);
    frames_until([&] { return board().drop == Board::kLanded && column_levels(2).size() == 1; });
    EXPECT_EQ(st().score, 8 * 1 + 16 * 2 + 32 * 3);
    EXPECT_EQ(st().multi, 4);
    EXPECT_EQ(column_levels(2), std::vector<int>{4});
    frames(1);
    EXPECT_EQ(st().multi, 1);
    EXPECT_TRUE(board().select.is_zero());
    EXPECT_EQ(st().moves, 1);
    EXPECT_EQ(screen().count<MultiplierPopup>(), 3);
}

TEST_F(BoardTest, RefusalsShowTheirNoticeAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> columns;
        const char* notice;  // nullptr: the drop is allowed
    };
    const Case cases[] = {
        {"4 onto a 2", {{1}, {0}}, "spr_refusal_smaller"},
        {"4 onto a full column topped by an 8", {{1}, {0, 1, 0, 1, 0, 1, 2}}, "spr_refusal_full"},
        {"4 onto a full column topped by a 4", {{1}, {0, 2, 0, 2, 0, 3, 1}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(0);
        lay(c.columns);
        move_chip(1, 2);
        const RefusalBanner* banner = screen().first<RefusalBanner>();
        if (c.notice) {
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(banner->sprite, c.notice);
            EXPECT_EQ(board().drop, Board::kWaiting);
            EXPECT_EQ(st().moves, 0);
            EXPECT_EQ(st().moves2, 1);
            EXPECT_EQ(column_levels(2), c.columns[1]);
        } else {
            EXPECT_EQ(banner, nullptr);
            EXPECT_EQ(column_levels(2).back(), 2);
            EXPECT_EQ(column_levels(2).size(), 7u);
        }
    }
}

TEST_F(BoardTest, OneBannerBlocksEveryPressUntilItHasLeft) {
    lay({{1}, {0}, {}});
    move_chip(1, 2);
    ASSERT_EQ(screen().count<RefusalBanner>(), 1);
    tap_column(3);  // sends the banner away but is not taken as a drop
    EXPECT_EQ(board().drop, Board::kWaiting);
    EXPECT_EQ(st().moves2, 1);
    EXPECT_EQ(screen().count<RefusalBanner>(), 1);
    frames_until([&] { return !screen().exists<RefusalBanner>(); });
    tap_column(3);
    frames_until([&] { return board().select.is_zero(); });
    EXPECT_EQ(column_levels(3), std::vector<int>{1});
    EXPECT_EQ(st().moves, 1);
}

TEST_F(BoardTest, DropBackIntoItsOwnColumnCountsATapButNoMove) {
    lay({{2, 1}, {3}});
    move_chip(1, 1);
    EXPECT_EQ(column_levels(1), (std::vector<int>{2, 1}));
    EXPECT_EQ(st().moves, 0);
    EXPECT_EQ(st().moves2, 1);
    move_chip(1, 4);  // an empty column: lands on the floor, one move
    EXPECT_EQ(column_levels(4), std::vector<int>{1});
    EXPECT_EQ(st().moves, 1);
}

TEST_F(BoardTest, ChipDroppedBesideItsOwnLevelNeverMerges) {
    lay({{1}, {}, {1}, {1}});
    move_chip(4, 2);  // falls to the floor between two 4s
    EXPECT_EQ(column_levels(1), std::vector<int>{1});
    EXPECT_EQ(column_levels(2), std::vector<int>{1});
    EXPECT_EQ(column_levels(3), std::vector<int>{1});
    EXPECT_EQ(st().score, 0);
    EXPECT_EQ(st().moves, 1);
    EXPECT_FALSE(screen().exists<MultiplierPopup>());
}

TEST_F(BoardTest, SlotsNameTheTopsAndALiftedChipOverAFullColumn) {
    lay({{}, {4, 2}});
    EXPECT_EQ(slot_chip(screen(), 1), chip_at(2, 2));  // the chip lifted 50 touches the one on it
    EXPECT_EQ(slot_chip(screen(), 0), nullptr);

    // One chip on the screen: the slots keep what they held.
    lay({{3}});
    const auto before = st().slot;
    refresh_slots(screen());
    EXPECT_EQ(st().slot, before);

    lay({{1}, {0, 1, 0, 1, 0, 1, 2}});
    tap_column(1);
    frames_until([&] { return board().drop == Board::kWaiting; });
    Chip* lifted = screen().get<Chip>(board().select);
    lifted->x = geo::kColumnLeft[1];  // hovering over the full column
    refresh_slots(screen());
    EXPECT_EQ(slot_chip(screen(), 1), lifted);
}

TEST_F(BoardTest, ClassicWinStopsPlayThenFadesOutToTheGameOverScreen) {
    lay({{9}, {9}, {0}});
    tap_column(1);
    frames_until([&] { return board().drop == Board::kWaiting; });
    tap_column(2);
    frames_until([&] { return board().canpress == 0; });
    EXPECT_EQ(column_levels(2), std::vector<int>{10});
    EXPECT_EQ(st().score, 2048);
    const auto sounds = runner->dump()["sounds"];
    EXPECT_NE(sounds.dump().find("\"2048\""), std::string::npos);

    // No press is taken from the winning merge on; the winner stays in view 80 frames.
    const ObjectId winner = board().select;
    tap_column(3);
    frames(78);
    EXPECT_EQ(board().select, winner);
    EXPECT_EQ(column_levels(3), std::vector<int>{0});
    EXPECT_EQ(board().alpha, 1);
    frames(20);
    EXPECT_EQ(board().alpha, 0);
    EXPECT_EQ(screen().kind(), "GameScreen");
    frames(1);  // the Board now lies outside the screen
    EXPECT_EQ(screen().kind(), "GameOverScreen");
    EXPECT_EQ(st().dead, 0);
    frames(1);
    const std::string analytics = runner->dump()["services"]["analytics"].dump();
    EXPECT_NE(analytics.find("game length was 0 minutes"), std::string::npos);
    EXPECT_NE(analytics.find("New board to gameover in 0 minutes"), std::string::npos);
}

TEST_F(BoardTest, ScoreAchievementsPostOncePerBoardWhileServicesAreAvailable) {
    struct Threshold {
        long long above;
        const char* id;
    };
    const Threshold thresholds[] = {
        {9999, settings::kAchScore10k},    {49999, settings::kAchScore50k},   {99999, settings::kAchScore100k},
        {149999, settings::kAchScore150k}, {299999, settings::kAchScore300k}, {749999, settings::kAchScore750k},
    };
    auto posts = [&] { return runner->dump()["services"]["achievements"]; };
    for (const Threshold& t : thresholds) {
        SCOPED_TRACE(t.id);
        st().score = t.above;
        frames(2);
        EXPECT_TRUE(posts().empty()) << "reaching the threshold is not passing it";
        st().score = t.above + 1;
        frames(2);
        const auto p = posts();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0]["id"], t.id);
        EXPECT_EQ(p[0]["percent"], 100);
        frames(2);
        EXPECT_TRUE(posts().empty()) << "posted once";
    }

    // Passed while the services are away: posted once they are back, still once.
    start_game(0);
    runner->game_services().is_available = false;
    st().score = 50000;
    frames(2);
    EXPECT_TRUE(posts().empty());
    runner->game_services().is_available = true;
    frames(2);
    const auto p = posts();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0]["id"], settings::kAchScore10k);
    EXPECT_EQ(p[1]["id"], settings::kAchScore50k);
}

// While a star flies, the board is cleared or dealt, a refill falls or a refusal is shown,
// a press lifts nothing, yet it still tells the hint the player is there.
TEST_F(BoardTest, PressesWhileTheBoardIsBusyLiftNothingButRestartTheHintsWait) {
    struct Case {
        const char* what;
        std::function<void()> make_busy;  // nullptr: nothing is in the way
    };
    const Case cases[] = {
        {"nothing in the way", nullptr},
        {"a Star", [this] {
             screen().create<Star>(300, 600);
             refresh_slots(screen());  // as the merge that makes a star does
         }},
        {"a BoardClearer", [this] { screen().create<BoardClearer>(0, 0); }},
        {"a TimerRefill", [this] { screen().create<TimerRefill>(0, 0); }},
        {"a BoardBuilder", [this] {
             lay({});
             screen().create<BoardBuilder>(0, 0);
             frames(1);  // the deal names the new chips in the slots
         }},
        {"a RefusalBanner", [this] { screen().create<RefusalBanner>(0, 0, "spr_refusal_smaller"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(1);
        lay({{1}, {2}, {3}});
        if (c.make_busy) c.make_busy();
        ASSERT_NE(slot_chip(screen(), 0), nullptr) << "column 1 has a chip to lift";
        screen().first<HintFinder>()->alarm[HintFinder::kBeatAlarm] = 3;  // a search is due
        tap_column(1);
        EXPECT_EQ(board().select.is_zero(), c.make_busy != nullptr);
        const HintFinder* hint = screen().first<HintFinder>();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->alarm[HintFinder::kBeatAlarm], 5 * settings::kFrameRate - 1) << "the wait starts over";
        EXPECT_FALSE(screen().exists<Sparkle>());
    }
}

// A quick lift and drop: the drop tapped while the chip still rises is kept and carried
// out once the chip is up (never mid-rise); of several, the latest counts. Every column
// keeps a drop, the first and the last too.
TEST_F(BoardTest, ADropTappedDuringTheRiseLandsOnceTheChipIsUp) {
    struct Tap { int frames_after_lift; int column; };
    struct Case {
        std::string what;
        std::vector<Tap> taps;
        int lands_in;
        int lifted_from = 1;
    };
    std::vector<Case> cases = {
        {"1 frame after the lift", {{1, 2}}, 2},
        {"3 frames after", {{3, 2}}, 2},
        {"6 frames after", {{6, 2}}, 2},
        {"two taps: the latest counts", {{2, 3}, {5, 2}}, 2},
    };
    for (int column = 1; column <= geo::kColumns; ++column)
        cases.push_back({"onto column " + std::to_string(column), {{3, column}}, column, column == 1 ? 2 : 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_game(0);
        // A 4 on the floor of its column (14 frames to rise), and an 8 on the floor of the
        // next, so that the column tops are kept as in play.
        std::vector<std::vector<int>> columns(geo::kColumns);
        columns[c.lifted_from - 1] = {1};
        columns[c.lifted_from % geo::kColumns] = {2};
        lay(columns);
        auto touch = [&](int column) {  // pressed and lifted within one frame
            const Vec2 at{geo::kColumnLeft[column - 1] + 40, 700};
            rt().input(TouchBegan{at});
            rt().input(TouchEnded{at});
        };
        touch(c.lifted_from);
        frames(1);
        ASSERT_FALSE(board().select.is_zero());
        const ObjectId lifted = board().select;
        bool was_up = false, fell_mid_rise = false;
        auto watch = [&] {
            const Chip* chip = screen().get<Chip>(lifted);
            was_up = was_up || board().drop == Board::kWaiting;
            fell_mid_rise = fell_mid_rise || (board().drop == Board::kFalling && !was_up);
            return chip && board().select.is_zero();
        };
        int frame = 0;
        for (const Tap& t : c.taps) {
            for (; frame < t.frames_after_lift - 1; ++frame) {
                frames(1);
                watch();
            }
            ASSERT_EQ(board().drop, Board::kIdleOrRising) << "the tap comes while the chip rises";
            touch(t.column);
            frames(1);
            ++frame;
            watch();
        }
        ASSERT_LT(frames_until(watch, 200), 200) << "the lift ends";
        EXPECT_TRUE(was_up);
        EXPECT_FALSE(fell_mid_rise);
        const std::vector<int> under = c.lands_in - 1 == c.lifted_from % geo::kColumns ? std::vector<int>{2} : std::vector<int>{};
        std::vector<int> landed = under;
        landed.push_back(1);
        EXPECT_EQ(column_levels(c.lands_in), landed);
        EXPECT_TRUE(column_levels(c.lifted_from).empty());
        EXPECT_EQ(st().moves, 1);
        EXPECT_EQ(st().moves2, 1) << "one drop, however many taps";
    }
}

TEST_F(BoardTest, UpArrowSetsTheTwoThousandFortyEightCount) {
    rt().input(KeyPressed{"Up"});
    frames(1);
    EXPECT_EQ(st().twozerofoureight, 9);
}

}  // namespace
