// The tutorial: its fixed board, its two prompts, the white-out after its 2048, the done
// screen and the shop tour that ends in the first ordinary game.
#include <fstream>
#include <sstream>

#include "core/board_builder.hpp"
#include "core/length_timers.hpp"
#include "core/star.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/save_files.hpp"
#include "support/screen_helpers.hpp"
#include "tutorial/prompts.hpp"
#include "tutorial/tutorial_builder.hpp"
#include "tutorial/tutorial_done.hpp"

namespace {

// The tutorial board as a player sees it, values bottom to top.
const std::vector<std::vector<int>> kBoard{
    {1024, 512, 256, 8, 2}, {8, 4, 2, 8}, {16, 64, 8, 16}, {64, 8, 16, 2}, {4, 8, 4, 32}, {256, 4, 2}};

class TutorialTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        tut = 0;
    }
    // A game of `mode` opened as the title's play button does: with the scroll-in.
    void start_tutorial(int mode, std::uint64_t seed = 1) {
        make_runner(seed);
        load();
        st().timermode = mode;
        st().scroll = 0;
        rt().start("GameScreen");
        frames_until([&] { return !screen().exists<BoardBuilder>(); });
    }
    std::vector<std::vector<int>> values() {
        std::vector<std::vector<int>> out;
        for (int c = 1; c <= 6; ++c) {
            std::vector<int> column;
            for (int level : column_levels(c)) column.push_back(2 << level);
            out.push_back(column);
        }
        return out;
    }
    int top(int column) {
        const std::vector<int> v = values()[column - 1];
        return v.empty() ? 0 : v.back();
    }
    // A column other than `from` and the `keep` columns that takes `from`'s top.
    int place_for(int from, std::initializer_list<int> keep) {
        const int value = top(from);
        int fallback = 0;
        for (int c = 1; c <= 6; ++c) {
            if (c == from || std::find(keep.begin(), keep.end(), c) != keep.end()) continue;
            const int t = top(c);
            if (t == value) return c;
            if (values()[c - 1].size() < 7 && (t == 0 || t > value)) fallback = fallback ? fallback : c;
        }
        return fallback;
    }
    // Plays the tutorial board to its 2048 in column 1: clears column 1 down to its 256,
    // digs out column 6's 256 and drops it on column 1. Refill chips fall where they may,
    // so each move looks at the board as it is.
    void play_to_2048() {
        for (int guard = 0; guard < 20 && values()[0].size() > 3; ++guard) move_chip(1, place_for(1, {6}));
        for (int guard = 0; guard < 20 && top(6) != 256; ++guard) move_chip(6, place_for(6, {1}));
        ASSERT_EQ(top(1), 256);
        ASSERT_EQ(top(6), 256);
        // The winning drop: a classic game stops play on it, so no lift ends.
        tap_column(6);
        frames_until([&] { return board().drop == Board::kWaiting; });
        frames(1);
        tap_column(1);
    }
};

TEST_F(TutorialTest, EveryTutorialBoardIsTheSameChipForChipAfterTheScrollIn) {
    for (int mode : {0, 1})
        for (std::uint64_t seed : {1, 7, 42}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " seed " << seed);
            start_tutorial(mode, seed);
            EXPECT_EQ(values(), kBoard);
            EXPECT_EQ(st().scroll, 0) << "the tutorial never changes scroll";
            EXPECT_EQ(screen().view.y, screen().height - screen().view.h);
            ASSERT_TRUE(screen().exists<FirstPrompt>());
            EXPECT_EQ(screen().first<FirstPrompt>()->str, "Match the numbers");
            EXPECT_EQ(screen().count<GameLengthTimer>() + screen().count<BoardLengthTimer>(), 0);
        }
}

TEST_F(TutorialTest, OneScoringMoveKeepsTheFirstPromptTheSecondBringsGetTo2048) {
    start_tutorial(0);
    move_chip(1, 6);  // 2 onto 2 onto 4: it scores
    ASSERT_GT(st().score, 0);
    frames(5);
    EXPECT_EQ(screen().first<FirstPrompt>()->fade, 0);
    move_chip(1, 6);  // 8 onto 8
    frames_until([&] { return screen().exists<SecondPrompt>(); }, 200);
    EXPECT_FALSE(screen().exists<FirstPrompt>());
    EXPECT_EQ(screen().first<SecondPrompt>()->str, "Get to 2048");
}

TEST_F(TutorialTest, ATimerTutorialWhitesOutAfterTheLastPopThenTheDoneScreenAndTheShopTour) {
    start_tutorial(1, 3);
    play_to_2048();
    frames_until([&] { return screen().exists<WhiteOut>() || screen().kind() != "GameScreen"; }, 600);
    ASSERT_TRUE(screen().exists<WhiteOut>());
    // It waits while the clearing pops the rest of the board.
    while (screen().exists<Chip>()) {
        EXPECT_EQ(screen().first<WhiteOut>()->alpha, 0);
        frames(1);
    }
    frames(3);
    ASSERT_EQ(screen().kind(), "TutorialDoneScreen");
    EXPECT_EQ(st().tut, 0.5);
    const std::int64_t score = st().score, stars = st().stars;
    ASSERT_GT(score, 0);

    // A press during the fade-in does nothing.
    tap_on<TutorialShopButton>();
    EXPECT_EQ(screen().kind(), "TutorialDoneScreen");
    frames(30);
    tap_on<TutorialShopButton>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    EXPECT_EQ(st().bestscore2, score);
    const std::string file = progress_file();
    EXPECT_NE(file.find("done=1"), std::string::npos) << file;
    EXPECT_NE(file.find("howto=1"), std::string::npos) << "finished in play: How to play is offered " << file;
    SaveFiles saves(rt().storage());
    GameState saved;
    saves.load_progress(saved);
    EXPECT_EQ(saved.bestscore2, score);
    EXPECT_EQ(saved.stars, stars);

    tap_on<BackButton>();
    ASSERT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(st().tut, 1);
    EXPECT_EQ(st().timermode, 1);
    EXPECT_LT(screen().view.y, 0) << "with the scroll-in";
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    EXPECT_NE(values(), kBoard) << "an ordinary board";
}

TEST_F(TutorialTest, AClassicTutorialEndsInAnOrdinaryGameOverAndTheNextGameIsTheTutorialAgain) {
    start_tutorial(0);
    play_to_2048();
    frames_until([&] { return screen().kind() != "GameScreen"; }, 400);
    EXPECT_EQ(screen().kind(), "GameOverScreen");
    EXPECT_EQ(st().tut, 0);
    rt().goto_screen("GameScreen");
    frames(1);
    EXPECT_TRUE(screen().exists<TutorialBuilder>());
}

TEST_F(TutorialTest, A2048BeforeTheSecondMoveStillReachesTheDoneScreen) {
    start_tutorial(1);
    lay({{9, 8, 7}, {0}, {1}, {2}, {3}, {7}});  // 1024, 512, 256 in column 1, a 256 in column 6
    ASSERT_EQ(st().moves, 0);
    move_chip(6, 1);
    EXPECT_EQ(st().moves, 1);
    frames_until([&] { return screen().kind() != "GameScreen"; }, 1500);
    EXPECT_EQ(screen().kind(), "TutorialDoneScreen");
}

TEST_F(TutorialTest, ARelaunchBeforeTheButtonShowsTheTutorialAgainAndAfterItDoesNot) {
    make_runner(1);
    load();
    rt().start("TutorialDoneScreen");
    frames(1);
    launch();
    run_until_screen("TitleScreen");
    EXPECT_EQ(st().tut, 0);

    make_runner(1);
    load();
    rt().start("TutorialDoneScreen");
    frames(30);
    tap_on<TutorialShopButton>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    launch();
    run_until_screen("TitleScreen");
    EXPECT_EQ(st().tut, 1);
}

}  // namespace
