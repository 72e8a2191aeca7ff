/*
 * Moves a keyboard focus over a screen's buttons and draws a ring round the focused one. The focus
 * is held as an id and the list of candidates is built anew by order() each time, so buttons may
 * appear, vanish or start refusing presses between calls. settle() brings the id back in line with
 * that list on creation, before a key is handled and at the end of a frame; step() then moves it
 * and marks the choice as the player's.
 */
#include "kit/focus_ring.hpp"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "art/catalogue.hpp"
#include "kit/button.hpp"
#include "platform/json_ref.hpp"
#include "platform/runtime.hpp"

namespace {

// Centres closer than this in height stand on one row.
constexpr double kRowTolerance = 40;
constexpr double kRingGap = 10;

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
    // Height order has to come first: the loop below compares a button only with the latest row.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Button* a, const Button* b) { return a->centre().y < b->centre().y; });
    // Rows, top first: a button joins the row above when its centre lies within the
    // tolerance of that row's first; then each row reads left to right.
    std::vector<std::pair<double, Button*>> rows;
    for (Button* b : buttons) {
        const double centre_y = b->centre().y;
        // Measured from the row's first button, not its neighbour, so a slope of buttons can't
        // chain into one row. Centres at 100, 130 and 145 give rows 100 and 145: 130 is 30 from
        // the first, 145 is 45.
        rows.emplace_back(!rows.empty() && centre_y - rows.back().first < kRowTolerance ? rows.back().first : centre_y, b);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Buttons of a row carry the very same stored height, so an exact comparison is enough
        // here.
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
    // The chosen button is gone or refuses presses, so the choice lapses; it does not come back if
    // that button returns later.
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
    // With no focused button in the list, a step forward from -1 lands on the first and a step
    // back from 0 wraps to the last.
    const int from = at == buttons.end() ? (by > 0 ? -1 : 0) : static_cast<int>(at - buttons.begin());
    // The remainder of a negative number is negative in C++, hence the second one: with 5 buttons,
    // 0 - 1 gives -1, then 4.
    focus = buttons[((from + by) % n + n) % n]->id();
    moved_ = true;
}

void FocusRing::on_key(std::string_view name) {
    // The buttons may have changed since the last frame's end, so the key must act on a current
    // focus.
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
    draw_round(canvas, b->bbox(), b->ring_corner());
}

void FocusRing::draw_round(Canvas& canvas, const Box& box, double corner) {
    // The ring's middle line, kRingGap out from the box, and its corners' radius there.
    const double half_width = art::kFocusArcWidth / 2.0, out = kRingGap - half_width;
    const Box line{box.left - out, box.top - out, box.right + out, box.bottom + out};
    const double fits = std::min(line.right - line.left, line.bottom - line.top) / 2;
    // The cap keeps opposite corners from overlapping. An 80 by 80 button with corner 40 gives 40
    // + out for both values, a full circle.
    const double wanted = std::min(corner + out, fits);
    // The cast rounds down to the nearest drawn radius, and the clamp keeps k on an existing set
    // of arcs.
    const int k = std::clamp(static_cast<int>((wanted - art::kFocusArcMin) / art::kFocusArcStep), 0, art::kFocusArcRadii - 1);
    const double r = art::kFocusArcMin + art::kFocusArcStep * k;
    const Rgb gold{art::kFocusRingColour.r, art::kFocusRingColour.g, art::kFocusRingColour.b};
    const double l = line.left + r, t = line.top + r, rt = line.right - r, b = line.bottom - r;
    // Each radius has four frames, clockwise from the top left, placed at the corner's centre of
    // curvature.
    canvas.sprite("spr_focus_arc", 4 * k, l, t);
    canvas.sprite("spr_focus_arc", 4 * k + 1, rt, t);
    canvas.sprite("spr_focus_arc", 4 * k + 2, rt, b);
    canvas.sprite("spr_focus_arc", 4 * k + 3, l, b);
    const double w = half_width;
    // Straight sides fill what the arcs leave; a side with no length between its arcs is skipped.
    if (rt > l) {
        canvas.rect({l, line.top - w, rt, line.top + w}, gold);
        canvas.rect({l, line.bottom - w, rt, line.bottom + w}, gold);
    }
    if (b > t) {
        canvas.rect({line.left - w, t, line.left + w, b}, gold);
        canvas.rect({line.right - w, t, line.right + w, b}, gold);
    }
}

void FocusRing::describe(nlohmann::json& out) const { out["focus"] = json_ref(screen(), focus); }
