// Start-up: the splash with its three logos, the sign-in, and the loading of the saves,
// each its own screen, ending on the title.
#pragma once

#include "platform/object.hpp"
#include "platform/screen.hpp"

// One of the splash's three logos: the game's own in the middle (it also paints the blue
// behind them and times the splash), a companion mark on either side. They outlive the
// splash and fade out over the screens that follow it.
class SplashLogo : public Object {
public:
    enum Role { main_logo, left_mark, right_mark };
    static constexpr double kFadeStep = 0.09;  // opacity lost each frame once the splash is gone
    static constexpr int kSplashSeconds = 3;

    explicit SplashLogo(Role role) : role_(role) {}
    std::string_view kind() const override { return "SplashLogo"; }
    void on_create() override;
    void on_alarm(int index) override;
    void on_begin_frame() override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

private:
    Role role_;
};

void build_splash_screen(Screen& screen);
void build_login_screen(Screen& screen);
void build_init_screen(Screen& screen);
