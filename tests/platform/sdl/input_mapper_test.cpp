// Desktop input as the game sees it: the mouse held down is the touch, through the view
// laid on the window (letterboxed, high-DPI); touch screens give one touch; keys and a
// game controller's buttons arrive by name.
#include <gtest/gtest.h>

#include "platform/sdl/input_mapper.hpp"

namespace {

SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouse_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

template <class T>
Vec2 position(const InputEvent& e) {
    EXPECT_TRUE(std::holds_alternative<T>(e));
    return std::holds_alternative<T>(e) ? std::get<T>(e).position : Vec2{-1, -1};
}

struct InputMapperTest : ::testing::Test {
    InputMapper mapper;
    std::vector<InputEvent> out;
    // A 9:16 view 639 units wide at x = 0.5 on a window of 495 x 880 points, drawn at
    // twice that in pixels.
    PortMap port = PortMap::fit({0.5, 0, 639, 1136}, 990, 1760);
    void feed(const SDL_Event& e) { mapper.translate(e, port, 2, out); }
};

TEST_F(InputMapperTest, TheHeldMouseIsTheTouchInDesignUnits) {
    feed(mouse_motion(10, 10));
    EXPECT_TRUE(out.empty()) << "a mouse moving with no button held touches nothing";
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 0, 0));
    feed(mouse_motion(495, 880));
    feed(mouse_button(SDL_MOUSEBUTTONUP, 247, 440));
    feed(mouse_motion(20, 20));
    ASSERT_EQ(out.size(), 3u);
    const Vec2 began = position<TouchBegan>(out[0]);
    EXPECT_NEAR(began.x, 0.5, 1e-9);
    EXPECT_NEAR(began.y, 0, 1e-9);
    const Vec2 moved = position<TouchMoved>(out[1]);
    EXPECT_NEAR(moved.x, 639.5, 1e-6);
    EXPECT_NEAR(moved.y, 1136, 1e-6);
    const Vec2 ended = position<TouchEnded>(out[2]);
    EXPECT_NEAR(ended.x, 0.5 + 247 * 639.0 / 495, 1e-6);
    EXPECT_NEAR(ended.y, 440 * 1136.0 / 880, 1e-6);
}

TEST_F(InputMapperTest, ALetterboxedViewMapsFromItsOwnCorner) {
    // A full-width view on a square output: the view stands in the middle, scaled 0.5.
    port = PortMap::fit({0, 0, 640, 1136}, 1136, 568);
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 204, 0));  // the view starts 408 pixels in, two a point
    ASSERT_EQ(out.size(), 1u);
    const Vec2 began = position<TouchBegan>(out[0]);
    EXPECT_NEAR(began.x, 0, 1e-9);
    EXPECT_NEAR(began.y, 0, 1e-9);
}

TEST_F(InputMapperTest, OneFingerTouchesAndMouseCopiesOfTouchesAreSkipped) {
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
    feed(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger is ignored
    feed(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
    feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_EQ(out.size(), 3u);
    const Vec2 began = position<TouchBegan>(out[0]);
    EXPECT_NEAR(began.x, 0.5 + 639 / 2.0, 1e-3);
    EXPECT_NEAR(began.y, 1136 / 4.0, 1e-3);
    position<TouchMoved>(out[1]);
    position<TouchEnded>(out[2]);
}

TEST_F(InputMapperTest, TheGamesKeysArriveBySdlsNamesAndOthersNotAtAll) {
    struct Case {
        SDL_Event event;
        const char* name;  // null: the game never hears of it
    };
    const Case cases[] = {
        {key(SDLK_LEFT), "Left"},   {key(SDLK_RIGHT), "Right"},  {key(SDLK_UP), "Up"},
        {key(SDLK_DOWN), "Down"},   {key(SDLK_RETURN), "Return"}, {key(SDLK_KP_ENTER), "Return"},
        {key(SDLK_SPACE), "Space"}, {key(SDLK_TAB), "Tab"},      {key(SDLK_TAB, false, KMOD_LSHIFT), "Shift+Tab"},
        {key(SDLK_ESCAPE), "Escape"}, {key(SDLK_AC_BACK), "Escape"}, {key(SDLK_r), "R"},
        {key(SDLK_f), "F"},         {key(SDLK_b), "B"},          {key(SDLK_p), "P"},
        {key(SDLK_1), "1"},         {key(SDLK_6), "6"},          {key(SDLK_KP_1), "1"},
        {key(SDLK_KP_6), "6"},      {key(SDLK_7), nullptr},      {key(SDLK_KP_7), nullptr},
        {key(SDLK_a), nullptr},     {key(SDLK_r, true), nullptr},  // a held key does not repeat
    };
    for (const Case& c : cases) {
        out.clear();
        feed(c.event);
        if (!c.name) {
            EXPECT_TRUE(out.empty()) << SDL_GetKeyName(c.event.key.keysym.sym);
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.name;
        ASSERT_TRUE(std::holds_alternative<KeyPressed>(out[0])) << c.name;
        EXPECT_EQ(std::get<KeyPressed>(out[0]).name, c.name);
    }
}

TEST_F(InputMapperTest, TheFirstControllerToSpeakIsPlayedUntilUnpluggedAndItsStickStepsOncePerPush) {
    auto button = [](SDL_JoystickID which, SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.which = which;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    };
    auto axis = [](SDL_JoystickID which, SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = which;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        return e;
    };
    feed(button(7, SDL_CONTROLLER_BUTTON_A));
    feed(button(8, SDL_CONTROLLER_BUTTON_B));  // a second pad is not the player's
    feed(button(7, SDL_CONTROLLER_BUTTON_START));
    feed(button(7, SDL_CONTROLLER_BUTTON_GUIDE));  // a button the game leaves alone
    // The stick: a rest slightly off centre, a push, more push, the way back, a push the
    // other way straight through the centre, and the other axis.
    for (const Sint16 v : {3000, 20000, 30000, 12000, 9000, 5000, 17000, -17000})
        feed(axis(7, SDL_CONTROLLER_AXIS_LEFTX, v));
    feed(axis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    feed(axis(7, SDL_CONTROLLER_AXIS_RIGHTX, 32767));  // the right stick steers nothing
    // Unplugged: the next pad to send input is the player's.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 7;
    feed(gone);
    feed(button(8, SDL_CONTROLLER_BUTTON_B));
    feed(button(7, SDL_CONTROLLER_BUTTON_A));
    std::vector<std::string> names;
    for (const InputEvent& e : out) names.push_back(std::get<KeyPressed>(e).name);
    EXPECT_EQ(names, (std::vector<std::string>{"Return", "Start", "Right", "Right", "Left", "Up", "Escape"}));
}

TEST_F(InputMapperTest, FullScreenAndQuitKeysBelongToTheWindow) {
    using Command = InputMapper::WindowCommand;
    struct Case {
        SDL_Event event;
        Command want;
    };
    const Case cases[] = {
        {key(SDLK_F11), Command::toggle_fullscreen},
        {key(SDLK_RETURN, false, KMOD_LALT), Command::toggle_fullscreen},
        {key(SDLK_KP_ENTER, false, KMOD_RALT), Command::toggle_fullscreen},
        {key(SDLK_q, false, KMOD_LCTRL), Command::quit},
        {key(SDLK_RETURN), Command::none},
        {key(SDLK_q), Command::none},
        {key(SDLK_F11, true), Command::none},  // a held key toggles once
        {key(SDLK_r), Command::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputMapper::window_command(c.event), c.want) << SDL_GetKeyName(c.event.key.keysym.sym);
}

}  // namespace

