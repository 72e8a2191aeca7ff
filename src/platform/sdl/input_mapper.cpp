#include "platform/sdl/input_mapper.hpp"

void InputMapper::translate(const SDL_Event& e, const PortMap& port, double pixel_ratio, std::vector<InputEvent>& out) {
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
            if (finger_ != e.tfinger.fingerId) break;
            out.push_back(TouchMoved{from_finger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (finger_ != e.tfinger.fingerId) break;
            finger_.reset();
            out.push_back(TouchEnded{from_finger(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_r) out.push_back(KeyPressed{"R"});
            if (key == SDLK_UP) out.push_back(KeyPressed{"Up"});
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) out.push_back(KeyPressed{"Escape"});
            const int column = key >= SDLK_1 && key <= SDLK_6       ? key - SDLK_1
                               : key >= SDLK_KP_1 && key <= SDLK_KP_6 ? key - SDLK_KP_1
                                                                      : -1;
            if (column >= 0 && !key_release_ && !mouse_down_ && !finger_) {
                const Vec2 at{kKeyColumnX + kKeyColumnStep * column, kKeyY};
                // Built in place: moving a variant into the growing vector makes GCC 12
                // warn falsely (-Wrestrict).
                out.emplace_back(std::in_place_type<TouchBegan>, at);
                key_release_ = at;
            }
            break;
        }
        default:
            break;
    }
}

InputMapper::WindowCommand InputMapper::window_command(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return WindowCommand::none;
    const SDL_Keycode key = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)))
        return WindowCommand::toggle_fullscreen;
    if (key == SDLK_q && (mod & KMOD_CTRL)) return WindowCommand::quit;
    return WindowCommand::none;
}

void InputMapper::after_frame(std::vector<InputEvent>& out) {
    if (!key_release_) return;
    out.push_back(TouchEnded{*key_release_});
    key_release_.reset();
}
