// The options: a game kept while the player is away and resumed exactly where it was,
// a new game asked for from the options, the sound toggle, Esc, and the back arrow.
#include "core/board.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/save_files.hpp"
#include "screens/options/options.hpp"
#include "support/screen_helpers.hpp"

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class OptionsTest : public ScreensFixture {};

TEST_F(OptionsTest, OptionsThenShopThenBackTwiceResumesTheSameGameWithItsClockWhereItStopped) {
    start_game(1);
    frames(100);  // the clock is running
    const ObjectId game_board = board().id();
    // Time and alarms are read before the tap, while the board is still running, to be compared
    // once the game is back.
    const int time = st().time;
    const auto clock = board().alarm;

    tap_on<OptionsButton>();  // its press and release frames still ran in the game
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    EXPECT_EQ(rt().kept_kinds(), std::vector<std::string>{"GameScreen"});
    frames(3 * 60);  // the kept game stands still meanwhile
    tap_on<ShopOption>();
    EXPECT_EQ(screen().kind(), "ShopScreen");
    EXPECT_EQ(st().room_prev, "OptionsScreen");
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    // Opening the shop had put the options into `room_prev`. Unless it is set back to the game,
    // the second back arrow would not find the kept game.
    EXPECT_EQ(st().room_prev, "GameScreen") << "the options always lead back to the game";
    tap_on<BackButton>();
    ASSERT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), game_board);
    EXPECT_EQ(st().time, time);
    for (int a = 0; a < Object::kAlarms; ++a) {
        // The two frames of the tap still count down, so an alarm at 50 must read 48 after the
        // return, however long the player was away. Alarms at 2 or less run out within those
        // frames and can't be compared this way.
        if (clock[a] > 2) {
            EXPECT_EQ(board().alarm[a], clock[a] - 2) << "alarm " << a;
        }
    }
    frames(1);
    EXPECT_FALSE(screen().kept_mark) << "the cog saw the game resumed";
}

TEST_F(OptionsTest, ANewGameFromTheOptionsRestartsTheKeptGameWithoutAScrollIn) {
    start_game(0);
    // Changes the board first, so that the new game replaces one already under way.
    move_chip(1, 2);
    const ObjectId old_board = board().id();
    tap_on<OptionsButton>();
    tap_on<NewGameOption>();
    EXPECT_EQ(screen().kind(), "GameScreen");
    // The kept game comes back first and is then rebuilt, which takes these frames; the new board
    // id shows that it was not just resumed.
    frames(2);
    EXPECT_NE(board().id(), old_board);
    EXPECT_EQ(st().new_game, 0);
    EXPECT_EQ(st().moves, 0);
    EXPECT_EQ(st().timermode, 0);
    EXPECT_TRUE(rt().kept_kinds().empty());
    // The view's lower edge lies on the screen's lower edge, which is where it rests.
    EXPECT_EQ(screen().view.y, screen().height - screen().view.h) << "built at rest, no scroll-in";
}

TEST_F(OptionsTest, TheSoundToggleIsSavedAndHeardAtOnce) {
    start_game(0);
    tap_on<OptionsButton>();
    ASSERT_EQ(screen().first<SoundToggle>()->frame, 1);
    tap_on<SoundToggle>();
    EXPECT_EQ(st().sound, 0);
    EXPECT_EQ(runner->audio().master_volume(), 0);
    EXPECT_EQ(screen().first<SoundToggle>()->frame, 0);
    // Despite its name, the key `off` holds the sound setting itself: 0 when muted and 1 when
    // heard. Turning it round would invert the setting in files already saved.
    EXPECT_NE(progress_file().find("off=0"), std::string::npos) << progress_file();

    tap_on<SoundToggle>();
    EXPECT_EQ(st().sound, 1);
    EXPECT_EQ(runner->audio().master_volume(), 1);
    EXPECT_NE(progress_file().find("off=1"), std::string::npos) << progress_file();

    // The next launch starts silent when it was left muted.
    tap_on<SoundToggle>();
    launch();
    run_until_screen("TitleScreen");
    EXPECT_EQ(runner->audio().master_volume(), 0);
}

TEST_F(OptionsTest, EscPausesAGameAndEscOnTheOptionsGoesBack) {
    start_game(1);
    const ObjectId game_board = board().id();
    // A key press is only handed in here; the frame that follows acts on it.
    rt().input(KeyPressed{"Escape"});
    frames(1);
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    rt().input(KeyPressed{"Escape"});
    frames(1);
    EXPECT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), game_board);
}

TEST_F(OptionsTest, TheBackArrowWithNoOpenerLeadsToTheTitle) {
    // No opener, a screen that doesn't exist, and the shop as its own opener, which would
    // otherwise lead back to itself for ever.
    for (const char* room_prev : {"", "Nowhere", "ShopScreen"}) {
        SCOPED_TRACE(room_prev);
        make_runner(1);
        load_saves(rt());
        // Set after loading and before the start, so the shop opens with exactly this opener.
        st().room_prev = room_prev;
        rt().start("ShopScreen");
        frames(1);
        tap_on<BackButton>();
        EXPECT_EQ(screen().kind(), "TitleScreen");
    }
}

TEST_F(OptionsTest, TheTitlesOptionsLeadBackToTheTitleWhateverRoomPrevHeld) {
    launch();
    run_until_screen("TitleScreen");
    // A leftover from an earlier game. Were it followed, the back arrow would lead to a game that
    // isn't there.
    st().room_prev = "GameScreen";
    tap_on<OptionsButton>();
    ASSERT_EQ(screen().kind(), "TitleOptionsScreen");
    // The second option can be tapped straight after the first, as neither view leaves the
    // options.
    tap_on<LeaderboardOption>();
    tap_on<AchievementsOption>();
    EXPECT_EQ(services()["views"].size(), 2u);
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "TitleScreen");
}

}  // namespace
