// HintFinder: five seconds after the last board touch it shows one possible move in
// two beats (the chip to lift, then where to drop it), and flashes a power-up button.
#pragma once

#include <vector>

#include "platform/object.hpp"

class HintFinder : public Object {
public:
    std::string_view kind() const override { return "HintFinder"; }

    static constexpr int kSearchAlarm = 0;
    static constexpr int kHighlightAlarm = 1;

    // The pending second highlight: a chip, a column number 1..6 (as hint_column), or none.
    ObjectId hint{};
    int hint_column = 0;

    void on_create() override;
    void on_alarm(int index) override;
    void describe(nlohmann::json& out) const override;
};

// Starts the one finder of the screen, replacing any that runs.
void start_hint_finder(Screen& screen);
