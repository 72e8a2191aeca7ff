// The desktop's mouse, touch screen and keyboard as the game's one touch and its keys.
// Positions go through the current screen's view as it lies on the window; the number
// keys 1 to 6 (on the main row or the keypad) press and release the board in their
// column, so a game can be played from the keyboard. A few keys belong to the window
// rather than the game: F11 and Alt+Enter switch full screen, Ctrl+Q closes the game.
#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/input.hpp"
#include "platform/sdl/port_map.hpp"

class InputMapper {
public:
    enum class WindowCommand { none, toggle_fullscreen, quit };
    // What `event` asks of the window itself; such a key is not the game's.
    static WindowCommand window_command(const SDL_Event& event);

    // Where a number key touches the board: the middle of its column, in the board's rows.
    static constexpr double kKeyColumnX = 80, kKeyColumnStep = 96, kKeyY = 700;

    // Appends the game's input for `event`. `port` lays the view on the output; window
    // coordinates (mouse) are `pixel_ratio` output pixels each, on high-DPI screens 2.
    void translate(const SDL_Event& event, const PortMap& port, double pixel_ratio, std::vector<InputEvent>& out);
    // Called after each frame: a number key's release follows its press one frame later,
    // as a tap's does.
    void after_frame(std::vector<InputEvent>& out);

private:
    bool mouse_down_ = false;
    std::optional<SDL_FingerID> finger_;
    std::optional<Vec2> key_release_;
};
