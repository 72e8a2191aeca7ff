// The options: a game kept while the player is away and resumed exactly where it was,
// a new game asked for from the options, the sound toggle, Esc, and the back arrow.
#include "core/board.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/focus_ring.hpp"
#include "screens/howtoplay/how_to_play.hpp"
#include "screens/stats/stats_screen.hpp"
#include "screens/title/title_screen.hpp"
#include "kit/save_files.hpp"
#include "screens/options/options.hpp"
#include "support/screen_helpers.hpp"

namespace {

// Taps and keys lead from a game or the title into the options and back, and the tests check which
// screen comes up and whether the game survived. A game left for its options is kept whole, which
// shows in `kept_kinds()` and in the board having the same id on return; a new game gives a new
// id. `room_prev` is the shared record of where a back arrow leads. Going home takes another path:
// the game is written to a file, and the title's play button rebuilds it from there. The key
// helpers walk the focus ring as a player without a pointer would.
class OptionsTest : public ScreensFixture {
protected:
    void key(const char* name) {
        // The key is acted on in the frame that follows, so callers can check the new screen
        // straight after this helper.
        rt().input(KeyPressed{name});
        frames(1);
    }
    std::string focused() {
        const FocusRing* ring = screen().first<FocusRing>();
        // The ring holds only an id, which is looked up again on each call. With no ring, or no
        // object behind the id, the answer is "none", which matches no button, and the caller goes
        // on tabbing.
        const Object* o = ring ? screen().get(ring->focus) : nullptr;
        return o ? std::string(o->kind()) : "none";
    }
    // Tab until the focus ring is on the button of `kind`, then Return.
    void press_by_keys(std::string_view kind) {
        // No Tab is sent when the ring is already on the button, and after 12 the search gives up.
        // The failed assertion then leaves this helper before Return, but the calling test itself
        // goes on.
        for (int n = 0; n < 12 && focused() != kind; ++n) key("Tab");
        ASSERT_EQ(focused(), kind) << "on " << screen().kind();
        key("Return");
    }
};

TEST_F(OptionsTest, OptionsThenShopThenBackTwiceResumesTheSameGameWithItsClockWhereItStopped) {
    start_game(1);
    frames(100);  // the clock is running
    // A rebuilt board would have another id, so this tells a resumed game from a restarted one.
    const ObjectId game_board = board().id();
    const int time = st().time;
    const auto clock = board().alarm;

    tap_on<OptionsButton>();  // its press and release frames still ran in the game
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    EXPECT_EQ(rt().kept_kinds(), std::vector<std::string>{"GameScreen"});
    // If the game ran on behind the options, its alarms would be 180 frames further on.
    frames(3 * 60);  // the kept game stands still meanwhile
    tap_on<ShopOption>();
    EXPECT_EQ(screen().kind(), "ShopScreen");
    EXPECT_EQ(st().room_prev, "OptionsScreen");
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    EXPECT_EQ(st().room_prev, "GameScreen") << "the options always lead back to the game";
    tap_on<BackButton>();
    ASSERT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), game_board);
    EXPECT_EQ(st().time, time);
    // The press and the release of the tap each ran one frame of the game, so an alarm at 40 must
    // come back at 38. Alarms at 2 or less may be idle or have run out in those frames, so they
    // are passed over.
    for (int a = 0; a < Object::kAlarms; ++a) {
        if (clock[a] > 2) {
            EXPECT_EQ(board().alarm[a], clock[a] - 2) << "alarm " << a;
        }
    }
    // The mark is still to be cleared when the game comes back, and the first frame after the
    // return does it.
    frames(1);
    EXPECT_FALSE(screen().kept_mark) << "the cog saw the game resumed";
}

TEST_F(OptionsTest, ANewGameFromTheOptionsRestartsTheKeptGameWithoutAScrollIn) {
    start_game(0);
    // Makes the move count differ from 0, so that the 0 expected later proves a restart.
    move_chip(1, 2);
    const ObjectId old_board = board().id();
    tap_on<OptionsButton>();
    tap_on<NewGameOption>();
    EXPECT_EQ(screen().kind(), "GameScreen");
    // Gives the restarted game time to build its board and to take the request in `new_game` back
    // to 0.
    frames(2);
    EXPECT_NE(board().id(), old_board);
    EXPECT_EQ(st().new_game, 0);
    EXPECT_EQ(st().moves, 0);
    EXPECT_EQ(st().timermode, 0);
    EXPECT_TRUE(rt().kept_kinds().empty());
    // At rest the lower edge of the view lies on the lower edge of the screen: with a height of
    // 1000 and a view of 400, y is 600.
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
    // The key holds the same value as `st().sound`, against what its name suggests: `off=0` is a
    // muted game and `off=1` one with sound.
    EXPECT_NE(progress_file().find("off=0"), std::string::npos) << progress_file();

    tap_on<SoundToggle>();
    EXPECT_EQ(st().sound, 1);
    EXPECT_EQ(runner->audio().master_volume(), 1);
    EXPECT_NE(progress_file().find("off=1"), std::string::npos) << progress_file();

    // The next launch starts silent when it was left muted.
    tap_on<SoundToggle>();
    launch();
    run_until_screen("TitleScreen");
    // No button was touched since the launch, so the silence can only come from what was saved.
    EXPECT_EQ(runner->audio().master_volume(), 0);
}

TEST_F(OptionsTest, EscPausesAGameAndEscOnTheOptionsGoesBack) {
    start_game(1);
    const ObjectId game_board = board().id();
    rt().input(KeyPressed{"Escape"});
    frames(1);
    EXPECT_EQ(screen().kind(), "OptionsScreen");
    rt().input(KeyPressed{"Escape"});
    frames(1);
    EXPECT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), game_board);
}

TEST_F(OptionsTest, TheBackArrowWithNoOpenerLeadsToTheTitle) {
    // None of these can serve as a way back. The shop's own name matters most, since following it
    // would open the shop again and leave the player stuck there.
    for (const char* room_prev : {"", "Nowhere", "ShopScreen"}) {
        SCOPED_TRACE(room_prev);
        make_runner(1);
        load_saves(rt());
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
    // A leftover from an earlier game. The title's options must replace it, or their back arrow
    // would lead to a game that is not there.
    st().room_prev = "GameScreen";
    tap_on<OptionsButton>();
    ASSERT_EQ(screen().kind(), "TitleOptionsScreen");
    tap_on<LeaderboardOption>();
    tap_on<AchievementsOption>();
    // Both views open over the options without leaving them, which is why the second button and
    // the back arrow can still be tapped.
    EXPECT_EQ(services()["views"].size(), 2u);
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "TitleScreen");
}

// Home on a game's options: the title opens with the game written down for its CONTINUE,
// which brings the same board back. A drop still falling when the game was left lands
// first, as it would have.
TEST_F(OptionsTest, HomeFromAGameKeepsItForTheTitlesContinue) {
    // Both rounds make the same move, the chip of column 1 onto column 2, and differ only in
    // whether it has landed when the game is left. The checks after the loop's branch are
    // therefore shared.
    for (const bool falling : {false, true}) {
        SCOPED_TRACE(falling ? "left while a drop falls" : "left at rest");
        start_game(0);
        lay({{1}, {2}, {3}});
        if (falling) {
            tap_column(1);
            // The second tap must find the chip lifted and waiting, or it would not send it down
            // on column 2.
            frames_until([&] { return board().drop == Board::kWaiting; });
            frames(1);
            tap_column(2);
            ASSERT_EQ(board().drop, Board::kFalling);
        } else {
            move_chip(1, 2);
        }
        rt().input(KeyPressed{"Escape"});
        frames(1);
        ASSERT_EQ(screen().kind(), "OptionsScreen");
        tap_on<HomeOption>();
        run_until_screen("TitleScreen", 100);
        EXPECT_TRUE(rt().kept_kinds().empty()) << "the game is in the file, not behind the title";
        ASSERT_EQ(screen().first<PlayButton>()->continues, 1);
        tap_on<PlayButton>();
        run_until_screen("GameScreen");
        // The columns can be compared only once the builder has finished laying the saved chips
        // and is gone.
        frames_until([&] { return !screen().exists<BoardBuilder>(); });
        EXPECT_TRUE(column_levels(1).empty());
        // The chip of level 1 lies on the 2 in both rounds, so a drop left in the air is neither
        // lost nor put back in column 1.
        EXPECT_EQ(column_levels(2), (std::vector<int>{2, 1}));
        EXPECT_EQ(column_levels(3), std::vector<int>{3});
        // The landing counts as one move, and saving and loading must not count it again.
        EXPECT_EQ(st().moves, 1);
    }
}

// By keys alone: the title's options reach How to play and Stats and Esc comes back from
// each; a game's options lead home.
TEST_F(OptionsTest, AWalkByKeysThroughHowToPlayStatsAndHome) {
    launch();
    run_until_screen("TitleScreen");
    press_by_keys("OptionsButton");
    ASSERT_EQ(screen().kind(), "TitleOptionsScreen");
    EXPECT_FALSE(screen().exists<HomeOption>()) << "nothing to go home from";
    press_by_keys("HowToPlayOption");
    ASSERT_EQ(screen().kind(), "HowToPlayScreen");
    EXPECT_TRUE(screen().exists<HowToPlayPage>());
    key("Escape");
    ASSERT_EQ(screen().kind(), "TitleOptionsScreen");
    press_by_keys("StatsOption");
    ASSERT_EQ(screen().kind(), "StatsScreen");
    EXPECT_TRUE(screen().exists<StatsCard>());
    key("Escape");
    ASSERT_EQ(screen().kind(), "TitleOptionsScreen");
    key("Escape");
    ASSERT_EQ(screen().kind(), "TitleScreen");

    press_by_keys("PlayButton");
    run_until_screen("GameScreen");
    // Waits for the board to be complete, so that Escape leaves a game that is ready to play.
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    key("Escape");
    ASSERT_EQ(screen().kind(), "OptionsScreen");
    EXPECT_FALSE(screen().exists<HowToPlayOption>());
    EXPECT_FALSE(screen().exists<StatsOption>());
    press_by_keys("HomeOption");
    run_until_screen("TitleScreen", 100);
    // No chip was moved in this game, and it is still offered to be continued.
    EXPECT_EQ(screen().first<PlayButton>()->continues, 1);
}

}  // namespace
