// The desktop game as a whole: it runs a few frames in a window of SDL's dummy driver,
// says in one line why it stops when no window can open, and picks a 9:16 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "game/game.hpp"
#include "kit/game_state.hpp"
#include "platform/sdl/desktop.hpp"
#include "platform/sdl/sdl_device.hpp"

namespace {

std::filesystem::path scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("stackwell-desktop-" + std::to_string(::getpid()) + "-" + name);
}

TEST(Desktop, PlaysFramesInAWindowOfTheDummyDriver) {
    const auto dir = scratch("data");
    DesktopOptions o;
    o.data_dir = dir.string();
    o.seed = 1;
    o.start.screen = "GameScreen";
    o.start.prepare = [](Runtime& rt) { rt.state().timermode = 1; };
    o.sprites = art::catalogue();
    o.sounds = art::sound_catalogue();
    o.frames = 3;
    EXPECT_EQ(run_desktop(make_game(), o), 0);
    o.start.screen = "NoSuchScreen";
    EXPECT_EQ(run_desktop(make_game(), o), 2);
    std::filesystem::remove_all(dir);
}

TEST(Desktop, WithoutADisplayItSaysSoInOneLineAndExitsWithOne) {
    const auto err = scratch("stderr");
    const auto dir = scratch("nodisplay");
    const std::string command = "SDL_VIDEODRIVER=no-such-driver " + std::string(STACKWELL_BINARY) + " --data-dir " +
                                dir.string() + " 2> " + err.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text.rfind("stackwell: cannot open a window: ", 0), 0u) << text;
    EXPECT_NE(text.find("; try --headless\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    std::filesystem::remove(err);
    std::filesystem::remove_all(dir);
}

TEST(SdlDevice, PortraitWindowIsNineBySixteenAndFitsTheDisplay) {
    struct Case {
        SDL_Rect usable;
        SDL_Point window;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {495, 880}},   // a landscape monitor: 85 % of its height
        {{0, 0, 2560, 1400}, {666, 1184}},
        {{0, 0, 400, 1200}, {378, 672}},    // a narrow one: the width decides
        {{0, 0, 50, 50}, {90, 160}},        // never smaller than this
    };
    for (const Case& c : cases) {
        const SDL_Point w = SdlDevice::portrait_size(c.usable);
        EXPECT_EQ(w.x, c.window.x) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(w.y, c.window.y) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(w.x * 16, w.y * 9);
    }
}

}  // namespace
