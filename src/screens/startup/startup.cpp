#include "screens/startup/startup.hpp"

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/display_scaler.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/service_objects.hpp"

namespace {

// The splash's sky: a deep blue at the top shading to a bright one at the bottom.
constexpr Rgb kSplashTop{22, 44, 140}, kSplashBottom{62, 140, 255};
// The companion marks stand this far either side of the middle, below the main logo.
constexpr double kMarkOffsetX = 170, kMarkOffsetY = 250;

// Starts the sign-in to the game services and moves on at once: the title does not wait
// for the answer.
class ServicesSignIn : public Object {
public:
    std::string_view kind() const override { return "ServicesSignIn"; }
    void on_create() override {
        runtime().game_services().sign_in();
        runtime().goto_screen(screens::kInit);
    }
};

// Loads the saves and resets the values of a run, starts the run-long services, then
// opens the title in the same frame. The services begin here so that a notification
// which launched the game reaches them while the game is still starting.
// (Desktop and browser backends never turn a double tap into a second kind of press, so
// there is nothing to switch off here.)
class SaveLoader : public Object {
public:
    std::string_view kind() const override { return "SaveLoader"; }
    void on_create() override {
        load_saves(runtime());
        start_services(screen());
        runtime().goto_screen(screens::kTitle);
    }
};

}  // namespace

void SplashLogo::on_create() {
    persistent = true;
    // In front of everything, the marks in front of the sky the main logo paints.
    depth = role_ == main_logo ? -2'000'000 : -2'000'001;
    sprite = role_ == main_logo ? "spr_splash_logo" : "spr_splash_mark";
    frame = role_ == right_mark ? 1 : 0;
    if (role_ == main_logo) alarm[0] = kSplashSeconds * settings::kFrameRate;
}

void SplashLogo::on_alarm(int) {
    if (screen().kind() == screens::kSplash) runtime().goto_screen(screens::kLogin);
}

void SplashLogo::on_begin_frame() {
    if (screen().kind() == screens::kSplash) return;
    alpha -= kFadeStep;
    if (alpha < 0) remove();
}

void SplashLogo::on_draw(Canvas& canvas) {
    const View& v = screen().view;
    const double cx = v.x + v.w / 2, cy = v.y + v.h / 2;
    if (role_ == main_logo) {
        canvas.gradient({v.x, v.y, v.x + v.w, v.y + v.h}, kSplashTop, kSplashBottom, alpha);
        canvas.sprite(sprite, 0, cx, cy - 60, {1, 1, 0, alpha});
        return;
    }
    const double side = role_ == left_mark ? -1 : 1;
    canvas.sprite(sprite, static_cast<int>(frame), cx + side * kMarkOffsetX, cy + kMarkOffsetY, {1, 1, 0, alpha});
}

void SplashLogo::describe(nlohmann::json& out) const { out["role"] = static_cast<int>(role_); }

void build_splash_screen(Screen& screen) {
    screen.create<DisplayScaler>(0, 0);
    screen.window = {0, 0, 0};
    screen.background = kSplashTop;
    screen.create<SplashLogo>(0, 0, SplashLogo::main_logo);
    screen.create<SplashLogo>(0, 0, SplashLogo::left_mark);
    screen.create<SplashLogo>(0, 0, SplashLogo::right_mark);
}

void build_login_screen(Screen& screen) {
    screen.window = {0, 0, 0};
    screen.create<ServicesSignIn>(0, 0);
}

void build_init_screen(Screen& screen) {
    screen.window = {0, 0, 0};
    screen.create<SaveLoader>(0, 0);
}
