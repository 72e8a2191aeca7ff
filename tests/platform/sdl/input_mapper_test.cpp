// Desktop input as the game sees it: the mouse held down is the touch, through the view
// laid on the window (letterboxed, high-DPI); touch screens give one touch; R and Up are
// keys; 1 to 6 tap the board's columns.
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

TEST_F(InputMapperTest, KeysNameThemselvesAndNumberKeysTapTheirColumn) {
    struct Case {
        SDL_Keycode key;
        double x;
    };
    const Case columns[] = {{SDLK_1, 80},    {SDLK_2, 176},    {SDLK_3, 272},    {SDLK_4, 368},
                            {SDLK_5, 464},   {SDLK_6, 560},    {SDLK_KP_1, 80},  {SDLK_KP_2, 176},
                            {SDLK_KP_3, 272}, {SDLK_KP_4, 368}, {SDLK_KP_5, 464}, {SDLK_KP_6, 560}};
    for (const Case& c : columns) {
        out.clear();
        feed(key(c.key));
        ASSERT_EQ(out.size(), 1u);
        const Vec2 press = position<TouchBegan>(out[0]);
        EXPECT_EQ(press.x, c.x);
        EXPECT_EQ(press.y, 700);
        mapper.after_frame(out);  // the release comes one frame later
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(position<TouchEnded>(out[1]).x, c.x);
        mapper.after_frame(out);
        EXPECT_EQ(out.size(), 2u);
    }

    out.clear();
    feed(key(SDLK_r));
    feed(key(SDLK_UP));
    feed(key(SDLK_r, true));  // held keys do not repeat
    feed(key(SDLK_7));
    feed(key(SDLK_KP_7));
    feed(key(SDLK_a));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<KeyPressed>(out[0]).name, "R");
    EXPECT_EQ(std::get<KeyPressed>(out[1]).name, "Up");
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

