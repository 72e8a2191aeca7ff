#include "screens/options/options.hpp"

#include <nlohmann/json.hpp>

#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/save_files.hpp"
#include "kit/theme.hpp"
#include "platform/runtime.hpp"
#include "screens/gameover/services_buttons.hpp"

namespace {

using namespace options;

// The point a corner button's centre hangs at: `right` picks the top-right corner.
Vec2 corner(const Screen& s, bool right) {
    const double half = kCornerButton / 2;
    const View v = s.safe_view();
    const double x = right ? v.x + v.w - kCornerInset - half : v.x + kCornerInset + half;
    return {x, v.y + kCornerInset + half};
}

// "OPTIONS" over the title's options, "PAUSED" over a kept game's.
class OptionsHeading : public Object {
public:
    explicit OptionsHeading(std::string text) : text_(std::move(text)) {}
    std::string_view kind() const override { return "OptionsHeading"; }
    void on_draw(Canvas& canvas) override {
        const bool white = shows_white(ThemedText::options_heading, state().bg_in_use);
        canvas.text(text_, x, y, 72, white ? Rgb{255, 255, 255} : kThemedTextColour, alpha);
    }

private:
    std::string text_;
};

void build_options(Screen& screen, std::string heading) {
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);
    screen.create<BackButton>(0, 0);
    screen.create<SoundToggle>(0, 0);
    screen.create<OptionsHeading>(320, kHeadingY, std::move(heading));
    double y = kFirstOptionY;
    screen.create<NewGameOption>(320, y);
    screen.create<ShopOption>(320, y += kOptionStep);
    screen.create<LeaderboardOption>(320, y += kOptionStep);
    screen.create<AchievementsOption>(320, y += kOptionStep);
    screen.create<RestartKey>(0, 0);
}

}  // namespace

void OptionsButton::on_create() {
    take_picture("spr_options_button", 0, kCornerButton, kCornerButton);
    depth = -20;
    state().room_prev = screen().kind();
    place_in_corner();
}

void OptionsButton::place_in_corner() {
    const Vec2 at = corner(screen(), true);
    x = at.x;
    y = at.y;
}

void OptionsButton::on_begin_frame() {
    Screen& s = screen();
    place_in_corner();
    // Back from the options or the shop: the board, chips and background took the
    // equipped look again as they resumed; the mark is done with.
    if (s.kept_mark) s.kept_mark = false;
    GameState& st = state();
    if (st.new_game == 1) {
        st.new_game = 0;
        runtime().restart_screen();
    }
}

void OptionsButton::on_key(std::string_view name) {
    // Esc, or a game controller's Start, pauses a game.
    if ((name == "Escape" || name == "Start") && screen().kind() == "GameScreen") on_click();
}

void OptionsButton::on_click() {
    Screen& s = screen();
    state().room_prev = s.kind();
    if (s.kind() == "GameScreen")
        runtime().goto_screen("OptionsScreen", true);
    else
        runtime().goto_screen("TitleOptionsScreen");
}

void BackButton::on_create() {
    take_picture("spr_back_button", 0, kCornerButton, kCornerButton);
    depth = -20;
    const std::string& here = screen().kind();
    if (here == "OptionsScreen") state().room_prev = "GameScreen";
    if (here == "TitleOptionsScreen") state().room_prev = "TitleScreen";
    on_begin_frame();
}

void BackButton::on_begin_frame() {
    const Vec2 at = corner(screen(), false);
    x = at.x;
    y = at.y;
}

void BackButton::on_key(std::string_view name) {
    if ((name == "Escape" || name == "Start") && accepts_press()) on_click();
}

void BackButton::on_click() {
    GameState& s = state();
    if (s.tut == 0.5) {  // the end of the tutorial's shop tour
        s.tut = 1;
        SaveFiles saves(runtime().storage());
        saves.write_tutorial_done();
        saves.write_stars(s);
        runtime().goto_screen("GameScreen");
        return;
    }
    // Nobody said where back leads (a screen opened straight from the command line, or
    // a name the game does not know): the title is always a way on.
    const bool known = !s.room_prev.empty() && runtime().game().screens.contains(s.room_prev) &&
                       s.room_prev != screen().kind();
    runtime().goto_screen(known ? s.room_prev : "TitleScreen");
}

void SoundToggle::on_create() {
    take_picture("spr_sound_toggle", state().sound, kCornerButton, kCornerButton);
    depth = -20;
    on_begin_frame();
}

void SoundToggle::on_begin_frame() {
    const Vec2 at = corner(screen(), true);
    x = at.x;
    y = at.y;
}

void SoundToggle::on_click() {
    GameState& s = state();
    s.sound = 1 - s.sound;
    SaveFiles(runtime().storage()).write_sound(s);
    runtime().audio().set_master_volume(s.sound);
    frame = s.sound;
}

void OptionButton::take_option_picture(int sheet_frame) {
    take_picture("spr_option_buttons", sheet_frame, kOptionW, kOptionH);
}

void NewGameOption::on_click() {
    state().new_game = 1;
    runtime().goto_screen("GameScreen");
}

void ShopOption::on_click() {
    state().room_prev = screen().kind();
    runtime().goto_screen("ShopScreen");
}

void LeaderboardOption::on_click() {
    open_services_view(runtime(), ServicesView::leaderboards, SignInFirst::never);
}
void AchievementsOption::on_click() {
    open_services_view(runtime(), ServicesView::achievements, SignInFirst::never);
}

void build_options_screen(Screen& screen) { build_options(screen, "PAUSED"); }
void build_title_options_screen(Screen& screen) { build_options(screen, "OPTIONS"); }
