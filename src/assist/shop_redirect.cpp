#include "assist/shop_redirect.hpp"

#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"

namespace {
constexpr int kFramesBeforeTab = 2;  // the shop has built its tabs by then
}

Object* shop_power_ups_tab(const Screen& screen) {
    for (const auto& o : screen.objects())
        if (!o->removed() && o->kind() == "PowerUpsTab") return o.get();
    return nullptr;
}

void ShopRedirect::on_create() {
    persistent = true;
    state(*this).room_prev = screens::kGame;
    runtime().goto_screen(screens::kShop, true);
    alarm[kOpenTabAlarm] = kFramesBeforeTab;
}

// Acts as the player's press and release on the tab.
void ShopRedirect::on_alarm(int) {
    if (Object* tab = shop_power_ups_tab(screen())) {
        const Vec2 at = tab->centre();
        tab->on_press(at);
        tab->on_release(at);
    }
    remove();
}
