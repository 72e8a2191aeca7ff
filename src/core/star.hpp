// Star: a timer game's 2048 turns into a coin star that flies to the coin counter and
// pays; then the BoardClearer pops the rest of the board.
#pragma once

#include "platform/object.hpp"

class Star : public Object {
public:
    std::string_view kind() const override { return "Star"; }
    static constexpr double kSpeed = 20;
    int move = 0;  // 0 waiting, 1 flying
    // The flight takes as many frames as it would to the counter's place on the design
    // screen, whatever the display's shape, so the next board comes on the same frame
    // on every phone: `steps` frames along the line from `from`, then the arrival.
    int steps = -1, flown = 0;
    Vec2 from{};
    void on_create() override;
    void on_alarm(int) override { move = 1; }
    void on_frame() override;
    void describe(nlohmann::json& out) const override;
};
