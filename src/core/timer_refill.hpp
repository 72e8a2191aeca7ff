// TimerRefill: in a timer game, one small chip that falls in after every lift. It is a
// kind of BoardBuilder, so while it falls the board waits as it does for a deal.
#pragma once

#include "core/board_builder.hpp"

class TimerRefill : public BoardBuilder {
public:
    std::string_view kind() const override { return "TimerRefill"; }

    int column = -1;     // 0..5
    ObjectId chip{};
    bool over_full = false;  // the chip came to rest on a full column: the game is ending

    void on_create() override;
    void on_frame() override;
    void describe(nlohmann::json& out) const override;
    bool still_falling(ObjectId id) const override { return !over_full && id == chip; }

private:
    void stacked_too_high();
};
