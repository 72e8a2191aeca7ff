// CoinCounter: the coin balance at the top-left of a timer game, and a way into the shop.
#pragma once

#include "platform/object.hpp"

class CoinCounter : public Object {
public:
    std::string_view kind() const override { return "CoinCounter"; }
    int draw = 0;  // 1 while pressed
    void on_create() override;
    void on_begin_frame() override;
    void on_press(Vec2) override { draw = 1; }
    void on_leave() override { draw = 0; }
    void on_release(Vec2) override;
    void on_draw(Canvas& canvas) override;
    void describe(nlohmann::json& out) const override;
};
