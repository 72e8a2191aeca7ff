// The game over: what it saves and reports when it opens, the reveal, the count-up and
// its skip, the best of the mode, and the buttons dropping in and what they lead to.
#include "build_settings.hpp"
#include "kit/save_files.hpp"
#include "screens/gameover/game_over_buttons.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "support/screen_helpers.hpp"

namespace {

// Frames in one second. The reveal test counts its waits in it, with R / 2 for half a second.
constexpr int R = settings::kFrameRate;

// How a game ended, as open() copies it into the state. The tests fill it with designated
// initialisers, which must follow the order of declaration, so moving a field breaks the calls
// that name it out of order.
struct Ended {
    int timermode = 0;
    std::int64_t score = 0;
    int moves = 1;
    int twos = 0;  // 2048s made
    int dead = 0;
    std::int64_t best = 0;  // the stored best of the mode
    std::int64_t stars = 9;
};

class GameOverTest : public ScreensFixture {
protected:
    // Starts a fresh runner, fills the state and only then opens the game over, because the screen
    // works out its result, saves and reports while it opens. A test may call it several times;
    // what was fetched from the screen before belongs to the earlier runner.
    void open(const Ended& g) {
        make_runner(1);
        load();
        GameState& s = st();
        s.timermode = g.timermode;
        s.score = g.score;
        s.moves = g.moves;
        // The number the analytics test expects back in "Gameover in 6 moves".
        s.moves2 = 6;
        s.twozerofoureight = g.twos;
        s.dead = g.dead;
        (g.timermode == 1 ? s.bestscore2 : s.bestscore) = g.best;
        s.stars = g.stars;
        rt().start("GameOverScreen");
    }
    // Dereferences the first box found, so it may be called only while the game over is the
    // current screen.
    ScoreBox& box() { return *screen().first<ScoreBox>(); }
    // The box is the last part of the reveal. In the frame it appears the first step of the count
    // has already been added to its temp.
    void until_counting() { frames_until([&] { return box().visible; }); }
    // Waits for exactly this value. The tests meet 0 while the score counts, 2 once the count has
    // ended, and 8 when the sixth and last button has landed.
    void until_done(int done) { frames_until([&] { return box().done == done; }); }
    // What "tallyscore.ini" holds now.
    GameState saved() {
        // Loads into a state of its own, so the values come from the file and not from the running
        // game.
        GameState s;
        SaveFiles(rt().storage()).load_progress(s);
        return s;
    }
};

TEST_F(GameOverTest, ClassicResultIsPointsPerMoveAndTheHigherBestIsKeptAndWrittenAgain) {
    open({.timermode = 0, .score = 500, .moves = 7, .best = 150});
    EXPECT_EQ(box().goal, 71);  // 71.43
    EXPECT_EQ(box().best, 150);
    until_counting();
    until_done(2);
    EXPECT_EQ(box().temp, 71);
    EXPECT_EQ(box().best, 150) << "the count never passed the best";
    EXPECT_EQ(st().bestscore, 150);
    EXPECT_EQ(saved().bestscore, 150) << "written at every game over";
}

TEST_F(GameOverTest, ANewBestIsCelebratedWithItsBadgeAndAFanfare) {
    struct Case {
        const char* what;
        Ended game;
        bool celebrated;
    };
    // Classic compares points per move: 500 over 7 gives 71, which loses to 150 and beats 50.
    // Timer compares the total: 6000 and one 2048 make 8048, which beats 7000. A timer total equal
    // to the stored best, 8000 against 8000, is celebrated too.
    const Case cases[] = {
        {"classic below the best", {.timermode = 0, .score = 500, .moves = 7, .best = 150}, false},
        {"classic above the best", {.timermode = 0, .score = 500, .moves = 7, .best = 50}, true},
        // In play the timer best follows the points once they pass it.
        {"timer points that passed the best", {.timermode = 1, .score = 8000, .best = 8000}, true},
        {"timer total that passes the best", {.timermode = 1, .score = 6000, .twos = 1, .best = 7000}, true},
        {"timer below the best", {.timermode = 1, .score = 6000, .best = 9000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.game);
        until_counting();
        until_done(2);
        EXPECT_EQ(box().new_best(), c.celebrated);
        int fanfares = 0;
        // Copied out before the loop: the dump is a temporary, and a loop straight over its
        // "sounds" could outlive it.
        const nlohmann::json sounds = runner->dump()["sounds"];
        for (const auto& sound : sounds) fanfares += sound["name"] == "2048";
        EXPECT_EQ(fanfares, c.celebrated ? 1 : 0);
    }
}

TEST_F(GameOverTest, ResultsRoundToTheNearestAndNoMovesCountAsOne) {
    EXPECT_EQ(points_per_move(500, 7), 71);
    // 15 / 2 is 7.5 and becomes 8, while 13 / 3 is 4.33 and becomes 4.
    EXPECT_EQ(points_per_move(15, 2), 8) << "a half rounds up";
    EXPECT_EQ(points_per_move(13, 3), 4);
    EXPECT_EQ(points_per_move(0, 5), 0);
    // 899 + 2 x 2048 = 4995.
    EXPECT_EQ(game_total(899, 2), 4995);

    // A game without a move would divide by zero. The opening sets the count in the state itself
    // to 1, so the result is 50 / 1.
    open({.timermode = 0, .score = 50, .moves = 0});
    EXPECT_EQ(st().moves, 1);
    EXPECT_EQ(box().goal, 50);
}

TEST_F(GameOverTest, TimerTotalGoesToTheLeaderboardThenTheBestAndCountsUpInFiveFrames) {
    open({.timermode = 1, .score = 899, .twos = 2, .best = 3000});
    const nlohmann::json posts = services()["leaderboard"];
    // Both posts are made on opening, before the count has run, so the second still carries the
    // old best of 3000.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]["score"], 4995);
    EXPECT_EQ(posts[1]["score"], 3000);
    EXPECT_EQ(posts[0]["id"], settings::kLeaderboard);
    EXPECT_EQ(posts[1]["id"], settings::kLeaderboard);
    open({.timermode = 0, .score = 899, .moves = 7});
    const nlohmann::json classic = services()["leaderboard"];
    ASSERT_EQ(classic.size(), 2u);
    // 899 / 7 is 128.43, rounded to 128.
    EXPECT_EQ(classic[0]["score"], 128) << "classic ranks its result, points per move, as the game over shows it";
    EXPECT_EQ(classic[0]["id"], settings::kLeaderboardClassic) << "classic points have a board of their own";
    EXPECT_EQ(classic[1]["id"], settings::kLeaderboard) << "the timer best goes to the timer board";
    // Opened once more because the classic game above replaced the timer game whose count is
    // followed here.
    open({.timermode = 1, .score = 899, .twos = 2, .best = 3000});

    until_counting();
    // Begins with the value already reached in the frame the box appeared. The limit of 10 ends
    // the loop if the count never finishes.
    std::vector<std::int64_t> counted{box().temp};
    while (box().done == 0 && counted.size() < 10) {
        frames(1);
        counted.push_back(box().temp);
    }
    // Five equal steps of 4995 / 5 = 999. The old best of 3000 is passed at the fourth, 3996.
    EXPECT_EQ(counted, (std::vector<std::int64_t>{999, 1998, 2997, 3996, 4995}));
    EXPECT_EQ(box().best, 4995) << "the best climbs along once the count passes it";
    EXPECT_EQ(st().bestscore2, 4995);
    EXPECT_EQ(saved().bestscore2, 4995);
    EXPECT_EQ(saved().bestscore, 0) << "the classic best is not touched by a timer game";
}

TEST_F(GameOverTest, OpeningKeepsTheCoinsAndReportsTheGameInOrder) {
    open({.timermode = 1, .score = 40000, .twos = 5, .dead = 1, .stars = 23});
    // No frame has been run since open(), so the coins must be written by the opening itself.
    EXPECT_EQ(saved().stars, 23);
    const nlohmann::json s = services();
    EXPECT_EQ(s["analytics"], nlohmann::json::parse(R"([
        {"category": "2048 Achieved", "action": "2048 earned 5 times"},
        {"category": "Moves to gameover time ran out", "action": "Gameover in 6 moves"}])"));
    // The move counter is cleared once it has been reported.
    EXPECT_EQ(st().moves2, 0);
    // 40000 + 5 x 2048 = 50240: above 9999 and 49999, the total and not the score alone.
    EXPECT_EQ(s["achievements"], nlohmann::json::parse(R"([
        {"id": ")" + std::string(settings::kAchScore10k) + R"(", "percent": 100.0},
        {"id": ")" + std::string(settings::kAchScore50k) + R"(", "percent": 100.0}])"));

    // One move by default, so the result is 9999 too, exactly on the lowest threshold. With dead
    // at 0 the reason sent is the stacked chips, not the time.
    open({.timermode = 0, .score = 9999, .dead = 0});
    const nlohmann::json classic = services();
    EXPECT_TRUE(classic["achievements"].empty()) << "the thresholds are strict";
    EXPECT_EQ(classic["analytics"][1]["category"], "Moves to gameover chips stacked too high");
}

TEST_F(GameOverTest, NothingIsPostedWhileTheServicesAreUnavailable) {
    make_runner(1);
    load();
    // Set before the screen starts, since the posts are made while it opens; this is why open() is
    // not used. The 200000 points would otherwise pass both thresholds.
    runner->game_services().is_available = false;
    st().timermode = 1;
    st().score = 200000;
    rt().start("GameOverScreen");
    const nlohmann::json s = services();
    EXPECT_TRUE(s["leaderboard"].empty());
    EXPECT_TRUE(s["achievements"].empty());
    EXPECT_EQ(s["analytics"].size(), 2u) << "analytics are sent without the test";
}

TEST_F(GameOverTest, SummaryIsRevealedAfterASecondThenEveryHalfSecond) {
    open({.timermode = 1, .score = 100});
    auto shown = [&] {
        return std::vector<bool>{screen().first<PointsPanel>()->visible, screen().first<ModeDivider>()->visible,
                                 screen().first<MovesPanel>()->visible, box().visible};
    };
    EXPECT_TRUE(screen().first<GameOverHeader>()->visible);
    EXPECT_TRUE(screen().first<EndReasonBanner>()->visible);
    // Each entry is a number of further frames and what must be visible after them. Stopping one
    // frame short of the first and last steps shows that those parts come neither early nor late.
    const std::vector<std::pair<int, std::vector<bool>>> steps{
        {R - 1, {false, false, false, false}}, {1, {true, false, false, false}},
        {R / 2, {true, true, false, false}},   {R / 2, {true, true, true, false}},
        {R / 2 - 1, {true, true, true, false}}, {1, {true, true, true, true}}};
    for (const auto& [n, expected] : steps) {
        frames(n);
        EXPECT_EQ(shown(), expected) << "after frame " << rt().frames();
    }
}

TEST_F(GameOverTest, APressSkipsTheCountButNotBeforeTheResultShows) {
    open({.timermode = 1, .score = 90000, .best = 1000});
    frames(R);
    // One second in, only the points panel is out, so this press must leave the count untouched.
    tap(320, 600);
    EXPECT_EQ(box().temp, 0);
    EXPECT_EQ(box().done, 0);
    until_counting();
    frames(2);
    // The count must still be running here, or the next tap would skip nothing and prove nothing.
    ASSERT_LT(box().temp, box().goal);
    tap(100, 100);
    EXPECT_EQ(box().temp, 90000);
    EXPECT_EQ(box().best, 90000);
    // At least 2 and not exactly 2, as the buttons may already have begun to drop within the tap's
    // own frames.
    EXPECT_GE(box().done, 2);
    EXPECT_EQ(saved().bestscore2, 90000);
    until_done(8);  // the buttons drop in as after a count that ran to its end
}

TEST_F(GameOverTest, ButtonsDropInTurnWithATapAndTheOfferBobsOnceAllHaveLanded) {
    open({.timermode = 0, .score = 900, .moves = 10});
    const std::vector<GameOverButton*> buttons = screen().all<GameOverButton>();
    ASSERT_EQ(buttons.size(), 6u);
    std::vector<double> last;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        EXPECT_EQ(buttons[k]->turn(), static_cast<int>(k) + 2);
        // Each button waits one view height above its place.
        EXPECT_DOUBLE_EQ(buttons[k]->y, buttons[k]->place_y - screen().view.h);
        last.push_back(buttons[k]->y);
    }
    until_counting();
    runner->dump();  // forget the sounds so far
    // The frames in which each button moved, and how far.
    std::vector<std::vector<std::int64_t>> moved(buttons.size());
    // The frame limit ends the loop if a button never lands; the checks below then fail instead of
    // the test hanging.
    while (box().done < 8 && rt().frames() < 1000) {
        frames(1);
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            if (buttons[k]->y == last[k]) continue;
            const double step = buttons[k]->y - last[k];
            // A full step each frame, except the last, which is cut short to stop exactly on the
            // place.
            EXPECT_TRUE(step == game_over::kButtonDrop || buttons[k]->y == buttons[k]->place_y) << buttons[k]->kind();
            moved[k].push_back(rt().frames());
            last[k] = buttons[k]->y;
        }
    }
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        SCOPED_TRACE(std::string(buttons[k]->kind()));
        EXPECT_DOUBLE_EQ(buttons[k]->y, buttons[k]->place_y);
        ASSERT_EQ(moved[k].size(), 5u) << "a view height at 280 a frame";
        EXPECT_EQ(moved[k].back() - moved[k].front(), 4) << "frame after frame";
        // Each starts in the frame in which the one before it lands.
        if (k > 0) {
            // The landing frame is shared, so six buttons of five moves each take 6 x 5 - 5 = 25
            // frames.
            EXPECT_EQ(moved[k].front(), moved[k - 1].back());
        }
    }
    EXPECT_EQ(box().done, 8);
    int taps = 0;
    const nlohmann::json sounds = runner->dump()["sounds"];
    for (const auto& sound : sounds) taps += sound["name"] == "tap";
    EXPECT_EQ(taps, 6);

    auto* offer = screen().first<GameOverOfferButton>();
    std::vector<double> ys;
    // 120 samples cover one whole bob, so both extremes and the return to the middle are among
    // them.
    for (int k = 0; k < 120; ++k) {
        frames(1);
        ys.push_back(offer->y - offer->place_y);
    }
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), -10, 0.01);
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), 10, 0.01);
    EXPECT_NEAR(ys.back(), 0, 1e-9) << "one bob every 120 frames";
}

TEST_F(GameOverTest, PressedButtonsGrowAndSlidingOffDisarmsThem) {
    open({.timermode = 0, .score = 900, .moves = 10});
    until_done(8);
    auto* home = screen().first<HomeButton>();
    const Vec2 at = home->centre();
    rt().input(TouchBegan{at});
    frames(1);
    EXPECT_DOUBLE_EQ(home->scale(), 1.2);
    rt().input(TouchMoved{{at.x, at.y - 400}});
    frames(1);
    EXPECT_DOUBLE_EQ(home->scale(), 1);
    rt().input(TouchEnded{{at.x, at.y - 400}});
    // Leaves time for a change of screen, which a button still armed would have caused.
    frames(2);
    EXPECT_EQ(screen().kind(), "GameOverScreen");
}

TEST_F(GameOverTest, NewGameSlidesIntoAGameOfTheSameModeAndHomeOpensTheTitle) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        open({.timermode = mode, .score = 900, .moves = 10});
        until_done(8);
        st().scroll = 1;
        tap_on<NewGameButton>();
        EXPECT_EQ(screen().kind(), "GameOverScreen");
        const double y = screen().view.y;
        tap_on<NewGameButton>();  // a second release while sliding changes nothing
        // The view moves by exactly two scroll steps over the second tap, so the extra release
        // neither restarts the slide nor speeds it up.
        EXPECT_DOUBLE_EQ(screen().view.y - y, 2 * game_over::kNewGameScroll);
        run_until_screen("GameScreen", 60);
        EXPECT_EQ(st().timermode, mode);
        EXPECT_LT(screen().view.y, 0) << "the game slides in from above";
    }

    open({.timermode = 0, .score = 900, .moves = 10});
    until_done(8);
    tap_on<HomeButton>();
    EXPECT_EQ(screen().kind(), "TitleScreen");
}

TEST_F(GameOverTest, TheOfferInItsCustomiseFaceOpensTheShopAndANewGameFollows) {
    open({.timermode = 1, .score = 900});
    until_done(8);
    EXPECT_EQ(screen().first<GameOverOfferButton>()->face, GameOverOfferButton::Face::customise);
    tap_on<GameOverOfferButton>();
    EXPECT_EQ(screen().kind(), "ShopScreen");
    // The shop is given the game as its previous room, not the game over it was opened from.
    EXPECT_EQ(st().room_prev, "GameScreen");
}

TEST(BadgeRow, TwoThousandFortyEightsAsBadges) {
    struct Case {
        int made;
        int frame;
        std::vector<double> offsets;
        std::string count;
    };
    // Up to five badges stand 24 apart, centred on 0: two at -12 and 12, five from -48 to 48. From
    // six on a single badge at -25 makes room for the written count. With none made, one badge is
    // still drawn, in frame 0.
    const Case cases[] = {
        {0, 0, {0}, ""},
        {1, 1, {0}, ""},
        {2, 1, {-12, 12}, ""},
        {3, 1, {-24, 0, 24}, ""},
        {5, 1, {-48, -24, 0, 24, 48}, ""},
        {6, 1, {-25}, "x6"},
        {7, 1, {-25}, "x7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made);
        const BadgeRow row = badge_row(c.made);
        EXPECT_EQ(row.frame, c.frame);
        // Only the first row.badges offsets count; the rest of the storage is left out of the
        // comparison.
        EXPECT_EQ(std::vector<double>(row.offsets.begin(), row.offsets.begin() + row.badges), c.offsets);
        EXPECT_EQ(row.count, c.count);
    }
}

TEST_F(GameOverTest, TheHeaderAndBannerTurnWhiteOnTheDarkBackgrounds) {
    // The pictures of the heading and the banner that the frame draws.
    auto headings = [&](int bg) {
        open({.timermode = 1, .dead = 1});
        // Set after the screen has opened, so the pictures must be chosen when the frame is drawn.
        st().bg_in_use = bg;
        frames(1);
        std::vector<std::string> drawn;
        for (const DrawCommand& c : runner->last_frame().commands())
            if (c.type == DrawCommand::Type::Sprite &&
                (c.name.starts_with("spr_game_over_header") || c.name.starts_with("spr_end_reason")))
                drawn.push_back(c.how.white ? c.name + " as a silhouette" : c.name);
        return drawn;
    };
    using V = std::vector<std::string>;
    // Comparing whole lists also checks that each picture is drawn once, the heading before the
    // banner, and that white comes from a picture of its own and not from a silhouette.
    EXPECT_EQ(headings(0), (V{"spr_game_over_header", "spr_end_reason"}));
    EXPECT_EQ(headings(2), (V{"spr_game_over_header_white", "spr_end_reason_white"}));
    // Background 3 turns only the heading white.
    EXPECT_EQ(headings(3), (V{"spr_game_over_header_white", "spr_end_reason"}));
}

}  // namespace
