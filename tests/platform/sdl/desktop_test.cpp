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
#include "core/board.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "platform/display_list.hpp"
#include "platform/file_storage.hpp"
#include "platform/recorders.hpp"
#include "platform/sdl/desktop.hpp"
#include "platform/sdl/input_mapper.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "registry/registry.hpp"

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
    o.start.prepare = [](Runtime& rt) { state(rt).timermode = 1; };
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

// A controller plugged in while the game runs, through SDL's own event queue and the
// desktop's input mapping, as the desktop's loop feeds them: its A lifts the chip under
// the cursor, and the d-pad's up, the up arrow of a window, hands out no testing aid.
TEST(Desktop, AControllerPluggedInLiftsAChipWithItsAButton) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const auto dir = scratch("pad");
    Log log;
    FileStorage storage(dir, log);
    ServiceRecord record;
    RecordingAudio audio;
    RecordingDevice device(record);
    ScriptedGameServices services(record);
    RecordingAnalytics analytics(record);
    int index = -1;
    {
        Runtime rt(Platform{audio, &storage, device, services, analytics, log}, make_game(), 1);
        load_saves(rt);
        state(rt).tut = 1;  // past the tutorial: a dealt board
        state(rt).scroll = 1;
        rt.start("GameScreen");
        DisplayList canvas;
        for (int i = 0; i < 400; ++i) rt.frame(canvas);
        const Board* board = rt.screen().first<Board>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->select.is_zero());

        InputMapper mapper;
        auto pump = [&] {
            SDL_JoystickUpdate();
            std::vector<InputEvent> inputs;
            for (SDL_Event e; SDL_PollEvent(&e);)
                mapper.translate(e, PortMap::fit(rt.screen().view, 640, 1136), 1, inputs);
            for (InputEvent& i : inputs) rt.input(std::move(i));
            for (int i = 0; i < 30; ++i) rt.frame(canvas);
        };
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pump();  // plugged in: the mapper opens it
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(stick, nullptr);
        for (const SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A}) {
            SDL_JoystickSetVirtualButton(stick, b, 1);
            pump();
            SDL_JoystickSetVirtualButton(stick, b, 0);
            pump();
        }
        EXPECT_FALSE(board->select.is_zero()) << "A lifted the top chip of column 1";
        EXPECT_EQ(state(rt).twozerofoureight, 0) << "up is no testing aid outside the runner";
        EXPECT_TRUE(rt.keys_in_use());
    }
    SDL_JoystickDetachVirtual(index);
    SDL_Quit();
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
