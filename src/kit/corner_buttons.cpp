#include "kit/corner_buttons.hpp"

#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "platform/audio.hpp"
#include "platform/runtime.hpp"

namespace {

using namespace corner;

// The point a corner button's centre hangs at: `right` picks the top-right corner.
Vec2 corner_point(const Screen& s, bool right) {
    const double half = kButton / 2;
    const View v = s.safe_view();
    const double x = right ? v.x + v.w - kInset - half : v.x + kInset + half;
    return {x, v.y + kInset + half};
}

}  // namespace

void OptionsButton::on_create() {
    take_picture("spr_options_button", 0, kButton, kButton);
    depth = -20;
    state(*this).room_prev = screen().kind();
    place_in_corner();
}

void OptionsButton::place_in_corner() {
    const Vec2 at = corner_point(screen(), true);
    x = at.x;
    y = at.y;
}

void OptionsButton::on_begin_frame() {
    Screen& s = screen();
    place_in_corner();
    // Back from the options or the shop: the board, chips and background took the
    // equipped look again as they resumed; the mark is done with.
    if (s.kept_mark) s.kept_mark = false;
    GameState& st = state(*this);
    if (st.new_game == 1) {
        st.new_game = 0;
        runtime().restart_screen();
    }
}

void OptionsButton::on_key(std::string_view name) {
    // Esc, or a game controller's Start, pauses a game.
    if ((name == "Escape" || name == "Start") && screen().kind() == screens::kGame) on_click();
}

void OptionsButton::on_click() {
    Screen& s = screen();
    state(*this).room_prev = s.kind();
    if (s.kind() == screens::kGame)
        runtime().goto_screen(screens::kOptions, true);
    else
        runtime().goto_screen(screens::kTitleOptions);
}

void BackButton::on_create() {
    take_picture("spr_back_button", 0, kButton, kButton);
    depth = -20;
    const std::string& here = screen().kind();
    if (here == screens::kOptions) state(*this).room_prev = screens::kGame;
    if (here == screens::kTitleOptions) state(*this).room_prev = screens::kTitle;
    on_begin_frame();
}

void BackButton::on_begin_frame() {
    const Vec2 at = corner_point(screen(), false);
    x = at.x;
    y = at.y;
}

void BackButton::on_key(std::string_view name) {
    if ((name == "Escape" || name == "Start") && accepts_press()) on_click();
}

void BackButton::on_click() {
    GameState& s = state(*this);
    if (s.tut == 0.5) {  // the end of the tutorial's shop tour
        s.tut = 1;
        SaveFiles saves(runtime().storage());
        saves.write_tutorial_done();
        saves.write_stars(s);
        runtime().goto_screen(screens::kGame);
        return;
    }
    // Nobody said where back leads (a screen opened straight from the command line, or
    // a name the game does not know): the title is always a way on.
    const bool known = !s.room_prev.empty() && runtime().game().screens.contains(s.room_prev) &&
                       s.room_prev != screen().kind();
    runtime().goto_screen(known ? s.room_prev : screens::kTitle);
}

void SoundToggle::on_create() {
    take_picture("spr_sound_toggle", state(*this).sound, kButton, kButton);
    depth = -20;
    on_begin_frame();
}

void SoundToggle::on_begin_frame() {
    const Vec2 at = corner_point(screen(), true);
    x = at.x;
    y = at.y;
}

void SoundToggle::on_click() {
    GameState& s = state(*this);
    s.sound = 1 - s.sound;
    SaveFiles(runtime().storage()).write_sound(s);
    runtime().audio().set_master_volume(s.sound);
    frame = s.sound;
}
