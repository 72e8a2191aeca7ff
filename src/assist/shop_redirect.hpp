// ShopRedirect: a power-up button with an empty stock sends the player to the shop's
// power-up tab. It suspends the game (which resumes where it was on the way back),
// survives the change of screen and, two frames into the shop, opens the tab centred on
// the power-up that was pressed.
#pragma once

#include "platform/object.hpp"

class ShopRedirect : public Object {
public:
    static constexpr int kOpenTabAlarm = 0;

    // The power-up pressed, by its place on the shop's carousel (0 Freezer, 1 Popper, 2 Booster).
    int power_up = 0;

    std::string_view kind() const override { return "ShopRedirect"; }
    void on_create() override;
    void on_alarm(int index) override;
};

// The shop's power-up tab on `screen`, or null while the shop has none.
Object* shop_power_ups_tab(const Screen& screen);
