// Start-up: the splash, the sign-in and the loading, in order and on time, ending on the
// title; and the restart key taking the whole program back to the splash.
#include <fstream>

#include "build_settings.hpp"
#include "kit/restart_key.hpp"
#include "screens/startup/startup.hpp"
#include "support/screen_helpers.hpp"

namespace {

// Runs the program from launch and counts frames to check when each start-up screen gives way to
// the next. Save files a test needs are written before the launch, and record values are spoiled
// during the splash, so that the loading has something to read or reset. The later tests begin at
// the title and check the restart key and a change to an unknown screen.
class StartupTest : public ScreensFixture {};

TEST_F(StartupTest, SplashForThreeSecondsThenSignInAndLoadingOneFrameEachThenTheTitle) {
    launch();
    const int splash = 3 * settings::kFrameRate;
    EXPECT_EQ(screen().kind(), "SplashScreen");
    EXPECT_EQ(screen().count<SplashLogo>(), 3);
    // Stopping one frame short pins the length from both sides: still the splash here, gone after
    // the next frame.
    frames(splash - 1);
    EXPECT_EQ(screen().kind(), "SplashScreen");
    EXPECT_FALSE(runner->game_services().signed_in());
    frames(1);
    EXPECT_EQ(screen().kind(), "LoginScreen");
    EXPECT_TRUE(runner->game_services().signed_in()) << "the sign-in starts, nobody waits for it";
    frames(1);
    EXPECT_EQ(screen().kind(), "InitScreen");
    EXPECT_EQ(st().stars, 9);
    EXPECT_TRUE(std::filesystem::exists(data_dir / "cu.ini"));
    frames(1);
    EXPECT_EQ(screen().kind(), "TitleScreen");

    // The logos came along and fade out over the title, 0.09 a frame.
    ASSERT_EQ(screen().count<SplashLogo>(), 3);
    const double before = screen().first<SplashLogo>()->alpha;
    frames(1);
    EXPECT_NEAR(screen().first<SplashLogo>()->alpha, before - SplashLogo::kFadeStep, 1e-9);
    // Thirteen frames at 0.09 take off 1.17, more than a full alpha of 1, so no logo can be left.
    frames(12);
    EXPECT_EQ(screen().count<SplashLogo>(), 0);
}

TEST_F(StartupTest, LoadingResetsTheValuesOfARun) {
    launch();
    st().twozerofoureight = 4;
    st().new_game = 1;
    st().dead = 1;
    st().timermode = 1;
    st().moves = 12;
    st().multi = 8;
    run_until_screen("TitleScreen");
    EXPECT_EQ(st().twozerofoureight, 0);
    EXPECT_EQ(st().new_game, 0);
    EXPECT_EQ(st().dead, 0);
    EXPECT_EQ(st().timermode, 0);
    EXPECT_EQ(st().moves, 0);
    // The multiplier rests at 1, unlike the other values, which go back to 0.
    EXPECT_EQ(st().multi, 1);
}

TEST_F(StartupTest, AMutedSaveIsSilentFromTheFirstSoundOn) {
    std::ofstream(data_dir / "tallyscore.ini") << "[mute]\noff=0\n";
    launch();
    run_until_screen("TitleScreen");
    EXPECT_EQ(st().sound, 0);
    EXPECT_EQ(runner->audio().master_volume(), 0);
    // Taking the sounds here empties the list, so the check below sees only what the tap plays.
    runner->audio().take();
    tap(320, 560);  // the classic play button: its tap is played at the master volume
    const nlohmann::json played = runner->audio().take();
    ASSERT_FALSE(played.empty());
    for (const auto& p : played) EXPECT_EQ(p["volume"], 0) << p;
}

TEST_F(StartupTest, RestartKeyStartsTheProgramOverWithAFreshRecord) {
    launch();
    run_until_screen("TitleScreen");
    st().score = 500;
    rt().input(KeyPressed{"R"});
    frames(1);
    EXPECT_EQ(screen().kind(), "SplashScreen");
    EXPECT_EQ(st().score, 0);
    run_until_screen("TitleScreen");
}

TEST_F(StartupTest, AScreenChangeToAnUnknownKindStaysPutWithALogLine) {
    launch();
    run_until_screen("TitleScreen");
    // The dump clears the log, which lets the test expect exactly one line afterwards.
    runner->dump();
    rt().goto_screen("Nowhere");
    frames(1);
    EXPECT_EQ(screen().kind(), "TitleScreen");
    const nlohmann::json log = runner->dump()["log"];
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].get<std::string>().find("Nowhere"), std::string::npos);
}

}  // namespace
