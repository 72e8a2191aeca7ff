// The button under every goods carousel: it equips the centred look when it is owned,
// buys it with coins (and equips it) when it is not, and in the power-ups tab buys five
// uses of the centred power-up. A player short of coins is offered free coins instead.
// Every use is saved at once and tests the collection achievements. A buy is one step:
// when what was bought cannot be saved, the player is told and keeps the coins.
#pragma once

#include <functional>

#include "kit/button.hpp"

class ShopController;
struct GameState;

inline constexpr const char* kBuyNotSaved =
    "This buy could not be saved, so it did not happen: your coins are still yours.";

class BuyButton : public Button {
public:
    // Faces for the looks: what pressing it would do for the centred item.
    enum Face { equip = 0, equipped = 1, buy = 2 };

    explicit BuyButton(bool power_ups) : power_ups_(power_ups) { main_action = true; }
    std::string_view kind() const override { return "BuyButton"; }

    int face = equipped;  // `state`: also the frame of its picture

    void on_create() override;
    void on_release(Vec2 at) override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;

protected:
    bool accepts_press() const override;
    void on_click() override {}  // its release is its own (on_release)

private:
    // The tab's own steps of an armed release; false when nothing at all may follow
    // (the equipped item was pressed).
    bool act(ShopController& shop);
    void act_on_look(ShopController& shop);
    void act_on_power_up(ShopController& shop);
    // Makes the buy that `change` does to a copy of the record, saves that copy's unlock
    // record and only then takes it: false, with a message and nothing changed, when the
    // record could not be saved.
    bool saved_buy(const std::function<void(GameState&)>& change);
    // Free coins for a player who cannot pay: the video when one may be shown now,
    // otherwise the offers tab, which removes this button.
    void offer_free_coins(ShopController& shop);
    // The closing steps of every release: the coins saved, the collections tested.
    void close();

    bool power_ups_;
};
