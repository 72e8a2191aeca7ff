// The desktop's mouse, touch screen, keyboard and game controllers as the game's one
// touch and its keys. Positions go through the current screen's view as it lies on the
// window. The keys the game plays by keep SDL's names (the arrows, Return, Space, Tab
// and Shift+Tab, Escape, R, F, B, P, 1 to 6 on the main row or the keypad). Controllers
// are opened as they are plugged in and closed as they go; the first one that sends
// input is the one played with, its buttons named by pad_key, its left stick a second
// d-pad (one step each time it is pushed past the dead zone). A few keys belong to the
// window rather than the game: F11 and Alt+Enter switch full screen, Ctrl+Q closes it.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/input.hpp"
#include "platform/port_map.hpp"

class InputMapper {
public:
    enum class WindowCommand { none, toggle_fullscreen, quit };
    // What `event` asks of the window itself; such a key is not the game's.
    static WindowCommand window_command(const SDL_Event& event);

    // The stick counts as pushed beyond this (of 32767), and as let go again below the
    // second: a stick resting a little off centre never steps.
    static constexpr Sint16 kStickPushed = 16000, kStickReleased = 8000;

    InputMapper() = default;
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;
    ~InputMapper();

    // Appends the game's input for `event`. `port` lays the view on the output; window
    // coordinates (mouse) are `pixel_ratio` output pixels each, on high-DPI screens 2.
    void translate(const SDL_Event& event, const PortMap& port, double pixel_ratio, std::vector<InputEvent>& out);

private:
    // Whether an event from controller `which` is the player's: the first to send input.
    bool from_player(SDL_JoystickID which);
    void stick(const SDL_ControllerAxisEvent& motion, std::vector<InputEvent>& out);

    bool mouse_down_ = false;
    std::optional<SDL_FingerID> finger_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::optional<SDL_JoystickID> player_;
    // Which way each stick axis is pushed: -1, 0 or +1.
    int stick_x_ = 0, stick_y_ = 0;
};
