/*
 * Turns SDL events into the game's touch and key events, one event per translate() call, appended
 * to the caller's list. A mouse press and a finger share a single touch: whichever begins first
 * shuts the other out until it ends, through mouse_down_ and finger_. Controller events pass
 * through from_player(), which settles on one pad, and then become the same KeyPressed names the
 * keyboard gives. window_command() keeps no state and answers separately for the keys that act on
 * the window.
 */
#include "platform/sdl/input_mapper.hpp"

#include <string>

namespace {

// The game's name for a key it plays by, or none for a key it leaves alone.
std::optional<std::string> key_name(const SDL_Keysym& key) {
    // Matches the key's symbol, not its place on the board, so the letters follow the player's
    // layout. Of the modifiers only Shift on Tab counts here; Alt+Enter still gives "Return".
    switch (key.sym) {
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        case SDLK_SPACE: return "Space";
        case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? "Shift+Tab" : "Tab";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "Escape";
        case SDLK_r: return "R";
        case SDLK_f: return "F";
        case SDLK_b: return "B";
        case SDLK_p: return "P";
        case SDLK_BACKSPACE: return "Backspace";
        default: break;
    }
    // The digit codes run in order, so the offset gives the character: SDLK_4 - SDLK_1 is 3, and
    // '1' + 3 is '4'. The keypad's codes have their own run, hence the second test.
    if (key.sym >= SDLK_1 && key.sym <= SDLK_6) return std::string(1, static_cast<char>('1' + (key.sym - SDLK_1)));
    if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_6)
        return std::string(1, static_cast<char>('1' + (key.sym - SDLK_KP_1)));
    return std::nullopt;
}

}  // namespace

void InputMapper::translate(const SDL_Event& e, const PortMap& port, double pixel_ratio, std::vector<InputEvent>& out) {
    // Mouse positions come in window units and finger positions as fractions of the window, 0 to
    // 1. Both become output pixels before to_design(): at a ratio of 2 a click at x = 100 is pixel
    // 200, and a finger at 0.5 on an output 800 wide is pixel 400.
    auto from_window = [&](double x, double y) { return port.to_design({x * pixel_ratio, y * pixel_ratio}); };
    auto from_finger = [&](float x, float y) { return port.to_design({x * port.width, y * port.height}); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
            mouse_down_ = true;
            out.push_back(TouchBegan{from_window(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only during a press that began a touch, so hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
            out.push_back(TouchMoved{from_window(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
            mouse_down_ = false;
            out.push_back(TouchEnded{from_window(e.button.x, e.button.y)});
            break;
        case SDL_FINGERDOWN:
            if (finger_ || mouse_down_) break;  // one touch at a time, as on the phone
            finger_ = e.tfinger.fingerId;
            out.push_back(TouchBegan{from_finger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so this drops a second finger's events as well as
            // those of a finger that was refused when it came down.
            if (finger_ != e.tfinger.fingerId) break;
            out.push_back(TouchMoved{from_finger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) break;
            finger_.reset();
            out.push_back(TouchEnded{from_finger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_KEYDOWN:
            // Holding a key down presses it once; the system's repeats are dropped.
            if (e.key.repeat) break;
            if (const std::optional<std::string> name = key_name(e.key.keysym)) out.push_back(KeyPressed{*name});
            break;
        case SDL_TEXTINPUT:
            out.push_back(TextTyped{e.text.text});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while the later events carry the instance id, so the
            // pad is filed under its instance id.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            if (player_ == e.cdevice.which) player_.reset();  // the next pad to speak takes over
            break;
        case SDL_CONTROLLERBUTTONDOWN: {
            if (!from_player(e.cbutton.which)) break;
            const char* button = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            // SDL gives null for a button it has no name for, and a string_view must not be built
            // from null. An empty key means the button does nothing.
            const std::string_view key = button ? pad_key(button) : std::string_view{};
            if (!key.empty()) out.push_back(KeyPressed{std::string(key)});
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (from_player(e.caxis.which)) stick(e.caxis, out);
            break;
        default:
            break;
    }
}

InputMapper::~InputMapper() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

// Asking also claims: with no player set, the pad that sent the event becomes the player. The
// stick state is cleared then, because a pad unplugged while pushed right would leave a 1 that
// swallows the next pad's first push right.
bool InputMapper::from_player(SDL_JoystickID which) {
    if (!player_) {
        player_ = which;
        stick_x_ = stick_y_ = 0;
    }
    return *player_ == which;
}

// Two thresholds keep a wavering stick from stepping repeatedly. Pushed to 17000 it steps once; at
// 9000 it still counts as pushed, at 7000 it is let go, and only 16000 or more steps again.
void InputMapper::stick(const SDL_ControllerAxisEvent& motion, std::vector<InputEvent>& out) {
    const bool across = motion.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!across && motion.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& pushed = across ? stick_x_ : stick_y_;
    const int value = motion.value;
    if (pushed != 0) {
        // Multiplying by the direction makes one test serve both sides. A jump from -20000 to
        // 17000 gives -17000, which releases the left push, and the code below then steps right in
        // the same event.
        if (value * pushed < kStickReleased) pushed = 0;  // let go, or pushed the other way past the centre
        if (pushed != 0) return;
    }
    if (value >= kStickPushed || value <= -kStickPushed) {
        pushed = value > 0 ? 1 : -1;
        out.push_back(KeyPressed{across ? (pushed > 0 ? "Right" : "Left") : (pushed > 0 ? "Down" : "Up")});
    }
}

// translate() does not look for these keys itself, so the caller has to ask here first to keep
// Alt+Enter from reaching the game as Return.
InputMapper::WindowCommand InputMapper::window_command(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowCommand::none;
    const SDL_Keycode key = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)))
        return WindowCommand::toggle_fullscreen;
    if (key == SDLK_q && (mod & KMOD_CTRL)) return WindowCommand::quit;
    return WindowCommand::none;
}
