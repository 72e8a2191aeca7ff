// The game's wiring: start-up through the loading screen, and the restart key.
#include "app/restart_key.hpp"
#include "support/game_fixture.hpp"

namespace {

class GameWiringTest : public GameFixture {};

// One frame must be enough to get from the first screen to GameScreen.
TEST_F(GameWiringTest, LoadingScreenLoadsTheSavesAndOpensAGame) {
    make_runner(3);
    rt().start(rt().game().first_screen);
    frames(1);
    EXPECT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(st().stars, 9);
    EXPECT_TRUE(std::filesystem::exists(data_dir / "cu.ini"));
}

// The score of 500 makes the reset visible: it must be 0 once the key has led to InitScreen. One
// more frame, without further input, must then open GameScreen.
TEST_F(GameWiringTest, RestartKeyStartsTheProgramOverWithAFreshRecord) {
    start_game(1);
    st().score = 500;
    rt().goto_screen("GameOverScreen");
    frames(1);
    ASSERT_TRUE(screen().exists<RestartKey>());
    rt().input(KeyPressed{"R"});
    frames(1);
    EXPECT_EQ(screen().kind(), "InitScreen");
    EXPECT_EQ(st().score, 0);
    frames(1);
    EXPECT_EQ(screen().kind(), "GameScreen");
}

}  // namespace
