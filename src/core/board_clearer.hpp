// BoardClearer: after a timer game's 2048, pops every chip left on the board for its
// plain value, one by one, and then deals a new board.
#pragma once

#include "platform/object.hpp"

class BoardClearer : public Object {
public:
    std::string_view kind() const override { return "BoardClearer"; }
    int size = 0;   // chips - 1
    int count = 0;  // chips popped so far
    void on_create() override;
    void on_alarm(int) override { pop_next(); }
    void describe(nlohmann::json& out) const override;

private:
    void pop_next();
    void finish();
};
