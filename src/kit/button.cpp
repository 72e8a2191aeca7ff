/*
 * Keeps the press rule in one field, draw: a press sets it when accepts_press allows, and a
 * release acts only if it is still set.
 */
#include "kit/button.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/runtime.hpp"

void Button::take_picture(std::string_view name, int frame_index, double w, double h) {
    sprite = std::string(name);
    frame = frame_index;
    mask = {-w / 2, -h / 2, w / 2, h / 2};
}

void Button::on_press(Vec2) {
    if (accepts_press()) draw = 1;
}

void Button::on_release(Vec2) {
    if (draw != 1) return;
    // Cleared before on_click, so the action finds the button already disarmed.
    draw = 0;
    runtime().audio().play("tap");
    on_click();
}

// A refused press arms nothing, so the release then returns early unless a touch had armed the
// button before.
void Button::press_by_key() {
    on_press(centre());
    on_release(centre());
}

void Button::on_draw(Canvas& canvas) {
    const double grow = draw == 1 ? armed_scale : 1;
    const SpriteDraw how{xscale * grow, yscale * grow, angle, alpha};
    if (!sprite.empty()) canvas.sprite(sprite, static_cast<int>(frame), x, y, how);
    if (!label.empty()) canvas.text(label, x, y, label_size * grow, label_colour, alpha);
    if (draw == 1 && !sprite.empty()) {
        SpriteDraw highlight = how;
        // Scaled by the button's own alpha, so a button at 0.5 gets a highlight of 0.1.
        highlight.alpha = 0.2 * alpha;
        highlight.white = true;
        canvas.sprite(sprite, static_cast<int>(frame), x, y, highlight);
    }
}

void Button::describe(nlohmann::json& out) const { out["draw"] = draw; }
