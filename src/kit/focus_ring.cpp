#include "kit/focus_ring.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/button.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

namespace {

// Centres closer than this in height stand on one row.
constexpr double kRowTolerance = 40;
constexpr double kRingGap = 10, kRingWidth = 6;
constexpr Rgb kRingColour{255, 201, 40};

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
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Button* a, const Button* b) { return a->centre().y < b->centre().y; });
    // Rows: each button joins the row of the first button above it within the tolerance.
    std::vector<double> row_of(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        row_of[i] = i > 0 && buttons[i]->centre().y - row_of[i - 1] < kRowTolerance ? row_of[i - 1]
                                                                                     : buttons[i]->centre().y;
    std::vector<std::size_t> index(buttons.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    std::stable_sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
        if (row_of[a] != row_of[b]) return row_of[a] < row_of[b];
        return buttons[a]->centre().x < buttons[b]->centre().x;
    });
    std::vector<Button*> out;
    for (std::size_t i : index) out.push_back(buttons[i]);
    return out;
}

void FocusRing::settle() {
    const std::vector<Button*> buttons = order();
    const auto has = [&](ObjectId id) {
        return std::any_of(buttons.begin(), buttons.end(), [&](const Button* b) { return b->id() == id; });
    };
    if (moved_ && has(focus)) return;
    moved_ = moved_ && has(focus);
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
    const int from = at == buttons.end() ? (by > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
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
    visible = runtime().keys_in_use() && screen().get<Button>(focus) != nullptr;
}

void FocusRing::on_draw(Canvas& canvas) {
    const Button* b = screen().get<Button>(focus);
    if (!b) return;
    const Box box = b->bbox();
    outline(canvas, {box.left - kRingGap, box.top - kRingGap, box.right + kRingGap, box.bottom + kRingGap}, kRingWidth,
            kRingColour);
}

void FocusRing::describe(nlohmann::json& out) const { out["focus"] = json_ref(screen(), focus); }
