/*
 * Gives a screen's buttons a keyboard focus: it works out which buttons can be reached, keeps one
 * of them focused, turns key names into moves or presses, and frames the focused one. The button
 * list is built afresh from the screen on each use, so only the focused id and the moved flag last
 * between calls. Settling comes before a key is handled and again at the end of a frame, so the
 * focus keeps up with buttons that come and go.
 */
#include "kit/focus_ring.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "kit/button.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

namespace {

// Centres closer than this in height stand on one row.
constexpr double kRowTolerance = 40;
constexpr double kRingGap = 10, kRingWidth = 6;
constexpr Rgb kRingColour{255, 201, 40};  // the art's gold

}  // namespace

void FocusRing::on_create() {
    depth = kDepth;
    settle();
}

std::vector<Button*> FocusRing::order() const {
    const View& v = screen().view;
    const Box in_sight{v.x, v.y, v.x + v.w, v.y + v.h};
    std::vector<Button*> buttons;
    screen().each<Button>([&](Button& b) {
        if (b.visible && b.alpha > 0 && !b.mask.empty() && b.bbox().overlaps(in_sight) && b.takes_press())
            buttons.push_back(&b);
    });
    // The row grouping below looks only at the last row, so it needs the buttons in rising height.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Button* a, const Button* b) { return a->centre().y < b->centre().y; });
    // Rows, top first: a button joins the row above when its centre lies within the
    // tolerance of that row's first; then each row reads left to right.
    std::vector<std::pair<double, Button*>> rows;
    for (Button* b : buttons) {
        const double centre_y = b->centre().y;
        // The row's first centre is its key, so a row can't creep downwards: centres 100, 130 and
        // 145 give rows 100, 100 and 145. The copied key is also what makes the exact comparison
        // in the next sort sound.
        rows.emplace_back(!rows.empty() && centre_y - rows.back().first < kRowTolerance ? rows.back().first : centre_y, b);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->centre().x < b.second->centre().x;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) buttons[i] = rows[i].second;
    return buttons;
}

void FocusRing::settle() {
    const std::vector<Button*> buttons = order();
    const auto has = [&](ObjectId id) {
        return std::any_of(buttons.begin(), buttons.end(), [&](const Button* b) { return b->id() == id; });
    };
    // The player's choice holds while its button does; until then the ring follows the
    // main action, or keeps its button, or takes the first.
    if (moved_ && has(focus)) return;
    // Once the chosen button is gone the choice is forgotten, even if that button returns later.
    moved_ = false;
    const auto main = std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return b->main_action; });
    if (main != buttons.end())
        focus = (*main)->id();
    else if (!has(focus))
        focus = buttons.empty() ? ObjectId::none() : buttons.front()->id();
}

void FocusRing::step(int by) {
    const std::vector<Button*> buttons = order();
    if (buttons.empty()) return;
    auto at = std::find_if(buttons.begin(), buttons.end(), [&](const Button* b) { return b->id() == focus; });
    const int n = static_cast<int>(buttons.size());
    // With no focused button in the list, a forward step from -1 lands on the first and a backward
    // step from 0 on the last.
    const int from = at == buttons.end() ? (by > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    // The remainder of a negative number is negative in C++, hence the added n: with 4 buttons,
    // stepping back from 0 gives -1, then 3.
    focus = buttons[((from + by) % n + n) % n]->id();
    moved_ = true;
}

void FocusRing::on_key(std::string_view name) {
    settle();
    if (name == "Tab" || name == "Down" || (sideways_ && name == "Right")) step(1);
    if (name == "Shift+Tab" || name == "Up" || (sideways_ && name == "Left")) step(-1);
    if (name == "Return" || name == "Space") {
        if (Button* b = screen().get<Button>(focus); b && b->takes_press()) b->press_by_key();
    }
}

void FocusRing::on_end_frame() {
    settle();
    // The focus is kept up even while the ring is hidden.
    visible = runtime().keys_in_use() && screen().get<Button>(focus) != nullptr;
}

void FocusRing::on_draw(Canvas& canvas) {
    const Button* b = screen().get<Button>(focus);
    if (!b) return;
    draw_round(canvas, b->bbox());
}

void FocusRing::draw_round(Canvas& canvas, const Box& box) {
    outline(canvas, {box.left - kRingGap, box.top - kRingGap, box.right + kRingGap, box.bottom + kRingGap}, kRingWidth,
            kRingColour);
}

void FocusRing::describe(nlohmann::json& out) const { out["focus"] = json_ref(screen(), focus); }
