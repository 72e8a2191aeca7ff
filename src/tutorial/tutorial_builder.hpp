// TutorialBuilder: the first board of a new player. It deals a fixed list of 24 chips by
// the ordinary dealing rule, so every tutorial board is the same, lets every chip fall
// into place, and then shows the first prompt. Like every board builder it keeps the
// board from taking presses and the clock from ticking while it works.
#pragma once

#include <array>

#include "core/board_builder.hpp"

namespace tutorial {
// Dealt in this order, first dealt first. They add up to 2048 + 280, so a 2048 can be
// made with chips to spare.
inline constexpr std::array<int, 24> kLevels{9, 2, 3, 5, 1, 7, 8, 1, 5, 2, 2, 1, 7, 0, 2, 3, 1, 0, 2, 2, 3, 0, 4, 0};
}  // namespace tutorial

class TutorialBuilder : public BoardBuilder {
public:
    std::string_view kind() const override { return "TutorialBuilder"; }
    // No length timers: a tutorial board is not a game the analytics count.
    void on_create() override { move = kScrollIn; }

protected:
    std::vector<int> levels_to_deal() override { return {tutorial::kLevels.begin(), tutorial::kLevels.end()}; }
    bool has_fall_out() const override { return false; }
    void on_dealt() override;
    // Scrolls in whatever `scroll` holds and never changes it. Made with the view
    // already at rest (after the tutorial's 2048), it builds nothing: the white-out ends
    // the screen instead.
    void scroll_in() override;
};
