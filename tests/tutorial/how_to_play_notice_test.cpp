// The How to play offer: only the first classic game after a tutorial finished in play
// makes it, once; it lies clear of the board and opens the page with the game kept.
#include <fstream>

#include "core/board.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/save_files.hpp"
#include "support/screen_helpers.hpp"
#include "tutorial/how_to_play_notice.hpp"

namespace {

// Writes a progress file by hand, starts a game over it, then checks whether the notice appears,
// what the saved flag says afterwards and what a tap on the notice does to the game. Both tests go
// through open_game, which makes a new runner on each call, so what carries over from one game to
// the next is what lies in data_dir.
class HowToPlayNoticeTest : public ScreensFixture {
protected:
    void open_game(int mode) {
        make_runner(1);
        load_saves(rt());
        // Mode and scroll are set after the load, so nothing read from the files can replace them.
        st().timermode = mode;
        st().scroll = 1;
        rt().start("GameScreen");
        frames_until([&] { return !screen().exists<BoardBuilder>(); });
    }
};

TEST_F(HowToPlayNoticeTest, OnlyTheFirstClassicGameAfterATutorialFinishedInPlayOffersIt) {
    struct Case {
        const char* what;
        const char* progress;
        int mode;
        bool offered;
    };
    const Case cases[] = {
        {"tutorial finished in play, a classic game", "[tut]\ndone=1\nhowto=1\n", 0, true},
        {"tutorial finished in play, a timer game", "[tut]\ndone=1\nhowto=1\n", 1, false},
        {"a folder that only holds a finished tutorial", "[tut]\ndone=1\n", 0, false},
        {"offered before", "[tut]\ndone=1\nhowto=0\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before open_game loads it.
        std::ofstream(data_dir / "tallyscore.ini") << c.progress;
        open_game(c.mode);
        EXPECT_EQ(screen().exists<HowToPlayNotice>(), c.offered);
        // True for the timer case alone: its file has howto=1 but no notice came, so the flag must
        // stay 1 and the classic game below must make the offer.
        const bool still_due = std::string(c.progress).find("howto=1") != std::string::npos && !c.offered;
        GameState saved;
        SaveFiles(rt().storage()).load_progress(saved);
        EXPECT_EQ(saved.howto, still_due ? 1 : 0);
        open_game(0);  // the next classic game, after a relaunch
        EXPECT_EQ(screen().exists<HowToPlayNotice>(), still_due) << "offered once";
    }
}

TEST_F(HowToPlayNoticeTest, ItTakesNoBoardPressAndOpensThePageWithTheGameKept) {
    std::ofstream(data_dir / "tallyscore.ini") << "[tut]\ndone=1\nhowto=1\n";
    open_game(0);
    HowToPlayNotice* notice = screen().first<HowToPlayNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_LT(notice->bbox().bottom, geo::kBoardTop) << "clear of the board";
    lay({{1}, {2}});
    tap_column(1);
    EXPECT_FALSE(board().select.is_zero()) << "the board takes its presses";
    ASSERT_TRUE(screen().exists<HowToPlayNotice>());
    const ObjectId lifted = board().select, game_board = board().id();
    tap_on<HowToPlayNotice>();
    ASSERT_EQ(screen().kind(), "HowToPlayScreen");
    EXPECT_EQ(rt().kept_kinds(), std::vector<std::string>{"GameScreen"});
    tap_on<BackButton>();
    ASSERT_EQ(screen().kind(), "GameScreen");
    // Equal ids show that this is the board left behind, not a rebuilt one.
    EXPECT_EQ(board().id(), game_board);
    EXPECT_EQ(board().select, lifted) << "the notice's tap was no board press";
    EXPECT_FALSE(screen().exists<HowToPlayNotice>());
}

}  // namespace
