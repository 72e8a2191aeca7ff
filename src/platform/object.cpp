/*
 * Carries out object removal and the default sprite drawing.
 */
#include "platform/object.hpp"

#include "platform/runtime.hpp"
#include "platform/screen.hpp"

Runtime& Object::runtime() const { return screen_->runtime(); }

void Object::remove() {
    if (removed_) return;
    // The flag is set before the handler runs, so removing again from inside on_removed does
    // nothing.
    removed_ = true;
    on_removed();
}

void Object::draw_self(Canvas& canvas) const {
    if (sprite.empty()) return;
    canvas.sprite(sprite, static_cast<int>(frame), x, y, {xscale, yscale, angle, alpha, false});
}
