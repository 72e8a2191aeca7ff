/*
 * Builds both options screens from one list and carries out what each option does when clicked. An
 * option that leaves for another screen first writes its request or the current screen's kind into
 * the shared GameState, then calls goto_screen, so the note is in place before the change. The
 * leaderboards, achievements and online options go through open_services_view instead and write
 * nothing here.
 */
#include "screens/options/options.hpp"

#include <nlohmann/json.hpp>

#include "kit/corner_buttons.hpp"
#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/restart_key.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "kit/theme.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/services_buttons.hpp"

namespace {

using namespace options;

// "OPTIONS" over the title's options, "PAUSED" over a kept game's.
class OptionsHeading : public Object {
public:
    explicit OptionsHeading(std::string text) : text_(std::move(text)) {}
    std::string_view kind() const override { return "OptionsHeading"; }
    void on_draw(Canvas& canvas) override {
        themed_text(canvas, ThemedText::options_heading, state(*this).bg_in_use, text_, x, y, 72, alpha);
    }

private:
    std::string text_;
};

// The options of both screens, top to bottom; `from_game` adds Home after New game, and
// the title's adds How to play and Stats at the end.
void build_options(Screen& screen, std::string heading, bool from_game) {
    screen.create<DisplayScaler>(0, 0);
    apply_theme(screen);
    screen.create<BackButton>(0, 0);
    screen.create<SoundToggle>(0, 0);
    screen.create<OptionsHeading>(kCentreX, kHeadingY, std::move(heading));
    // y is raised inside each create call, so an option left out leaves no gap. The online slot
    // comes last: at 1040 on a game's options, after Home, and at 1164 on the title's, which has
    // two more entries but no Home.
    double y = kFirstOptionY;
    screen.create<NewGameOption>(kCentreX, y);
    if (from_game) screen.create<HomeOption>(kCentreX, y += kOptionStep);
    screen.create<ShopOption>(kCentreX, y += kOptionStep);
    screen.create<LeaderboardOption>(kCentreX, y += kOptionStep);
    screen.create<AchievementsOption>(kCentreX, y += kOptionStep);
    if (!from_game) {
        screen.create<HowToPlayOption>(kCentreX, y += kOptionStep);
        screen.create<StatsOption>(kCentreX, y += kOptionStep);
    }
    screen.create<OnlineOptionSlot>(kCentreX, y += kOptionStep);
    screen.create<RestartKey>(0, 0);
}

}  // namespace

// The sheet's options differ only in their frame. A height of 104 against a step of 124 leaves 20
// between neighbours.
void OptionButton::take_option_picture(int sheet_frame) {
    take_picture("spr_option_buttons", sheet_frame, kOptionW, kOptionH);
}

void NewGameOption::on_click() {
    // Home opens the same game screen, so this flag, not the destination, is what tells the two
    // requests apart.
    state(*this).new_game = 1;
    runtime().goto_screen(screens::kGame);
}

void ShopOption::on_click() {
    // Both options screens carry this button, so the kind is read at the click and not fixed in
    // advance.
    state(*this).room_prev = screen().kind();
    runtime().goto_screen(screens::kShop);
}

void LeaderboardOption::on_click() {
    open_services_view(runtime(), ServicesView::leaderboards, SignInFirst::never);
}
void AchievementsOption::on_click() {
    open_services_view(runtime(), ServicesView::achievements, SignInFirst::never);
}

void OnlineOptionSlot::on_frame() {
    // Asked again each frame until there is an account. The slot then puts the button at its own
    // place and removes itself, so only one is created.
    if (!runtime().game_services().account()) return;
    screen().create<OnlineOption>(x, y);
    remove();
}

void OnlineOption::on_click() { open_services_view(runtime(), ServicesView::online, SignInFirst::never); }


void HomeOption::on_click() {
    state(*this).go_home = 1;  // the kept game's cog writes it down and opens the title
    runtime().goto_screen(screens::kGame);
}

void HowToPlayOption::on_click() {
    state(*this).room_prev = screen().kind();
    runtime().goto_screen(screens::kHowToPlay);
}

void StatsOption::on_click() {
    state(*this).room_prev = screen().kind();
    runtime().goto_screen(screens::kStats);
}

void build_options_screen(Screen& screen) { build_options(screen, "PAUSED", true); }
void build_title_options_screen(Screen& screen) { build_options(screen, "OPTIONS", false); }
