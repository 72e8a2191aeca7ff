// Chip: one chip of the board. Its level 0..10 is its value 2^(level+1) and the frame
// of the chip sheet it shows. Removing a chip scores it (the removal rule).
#pragma once

#include <array>

#include "platform/object.hpp"

class Chip : public Object {
public:
    explicit Chip(int level_ = 0);
    std::string_view kind() const override { return "Chip"; }

    int level = 0;
    int pop = 0;  // 1: leaves without scoring (popped, or swept away after a build)
    double startx = 0;
    // For a popped chip only: the chips of its column in rows 1..7 still to settle.
    std::array<ObjectId, 7> fall{ObjectId::none(), ObjectId::none(), ObjectId::none(), ObjectId::none(),
                                 ObjectId::none(), ObjectId::none(), ObjectId::none()};

    static constexpr int kNormalDepth = 0;
    static constexpr int kLiftedDepth = -1;

    void on_create() override;
    void on_resume() override { take_look(); }
    void on_press(Vec2 at) override;
    void on_frame() override;
    void on_draw(Canvas& canvas) override;
    void on_removed() override;
    void describe(nlohmann::json& out) const override;

    // Takes the sheet of the equipped chip set (at creation and when a kept game resumes).
    void take_look();

private:
    double shown_x_ = 0;  // where the chip is drawn, sliding after x
    bool drawn_ = false;
};

// Points a chip of this level scores when merged away, before the multiplier.
inline long long chip_points(int level) { return 1LL << (level + 2); }
// The burst colour (frame of the burst) shown where a chip of this level goes.
int burst_colour(int level);
