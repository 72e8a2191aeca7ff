// BoardBuilder: deals a fresh board. It picks one of ten presets that add up to 2048,
// deals the shuffled chips over the six columns so that no chip lands on its own level,
// and lets them fall into place one after the other. A TimerRefill is a kind of it.
#pragma once

#include <array>
#include <vector>

#include "platform/object.hpp"

namespace presets {
// How many chips of each level 0..9 the ten presets hold. Each adds up to 2048.
extern const std::array<std::array<int, 10>, 10> kCounts;
// The levels of preset p, in level order.
std::vector<int> levels(int p);
}  // namespace presets

class BoardBuilder : public Object {
public:
    std::string_view kind() const override { return "BoardBuilder"; }

    static constexpr int kScrollIn = 1, kBuild = 2, kOpeningDrop = 3;
    static constexpr double kDealY = -20;
    static constexpr double kLiftedBy = kDesignH;  // the dealt board waits this far above
    static constexpr double kDropStep = 35;
    static constexpr int kDropStepsPerFrame = 8;
    static constexpr double kFallOut = 280;  // below the screen a falling chip counts as landed

    int move = kBuild;
    std::vector<int> list;
    std::vector<ObjectId> ids;
    int size = 0;
    int count = 0;
    ObjectId drops{};
    int cursor = 0;  // the column (0..5) where the next chip is tried
    int check = 0;
    // A deal in the middle of a game (after a 2048): when no column fits some chip it
    // deals again from a new preset, since restarting the screen would throw away the
    // score, the 2048s and the clock. The first deal of a game restarts the screen.
    bool deal_again_in_place = false;
    // The board was laid from a saved game: after the scroll-in play starts on it as it
    // is, with no deal.
    bool keep_board = false;

    void on_create() override;
    void on_frame() override;
    void on_key(std::string_view name) override;
    void on_removed() override;
    void describe(nlohmann::json& out) const override;

    // Whether `chip` is one this builder has still to bring to rest: a chip of its deal
    // that falls or waits to fall. Such a chip is not resting, wherever it is.
    virtual bool still_falling(ObjectId chip) const;

protected:
    // The levels to deal, first dealt first: a preset, shuffled.
    virtual std::vector<int> levels_to_deal();
    // Whether a chip that falls this far below the screen counts as landed.
    virtual bool has_fall_out() const { return true; }
    // The last chip has landed; the hint has started and the tops are up to date.
    virtual void on_dealt() {}
    virtual void scroll_in();
    void opening_drop();

private:
    void build();
    bool deal();
    void finish();  // the board is in place: the hint, the column tops, and play
    bool handed_over_ = false;  // to the tutorial: this builder deals nothing
};

// Ends every board builder of the screen, a running refill included.
void end_board_builders(Screen& screen);
// Whether any board builder of the screen has still to bring `chip` to rest.
bool falling_in(const Screen& screen, ObjectId chip);
