/*
 * Holds the objects of a screen and answers the rules' questions about space. New objects come in
 * through adopt() and persistent ones through take(); both add them to the kind lists already
 * built. An object marked removed keeps its slot, hidden from find(), until free_removed() erases
 * it.
 */
#include "platform/screen.hpp"

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/runtime.hpp"

Screen::Screen(Runtime& runtime, std::string kind) : runtime_(runtime), kind_(std::move(kind)) {}

void Screen::adopt(std::unique_ptr<Object> object, double x, double y) {
    Object& o = *object;
    o.id_ = runtime_.next_id();
    o.screen_ = this;
    o.x = x;
    o.y = y;
    objects_.push_back(std::move(object));
    // Listed before on_create(), so kind queries made by the handler already find the object.
    arrived(&o);
    o.on_create();
}

void Screen::take(std::unique_ptr<Object> object) {
    object->screen_ = this;
    // A touch that was on the object belongs to the old screen and must not bring an on_leave()
    // here.
    object->touch_inside_ = false;
    objects_.push_back(std::move(object));
    arrived(objects_.back().get());
}

Object* Screen::find(ObjectId id) const {
    if (!id.is_object()) return nullptr;
    for (const auto& o : objects_)
        if (o->id_ == id) return o->removed_ ? nullptr : o.get();
    return nullptr;
}

void Screen::arrived(Object* object) {
    for (KindList& list : kinds_)
        if (list.built && list.is(object)) list.objects.push_back(object);
}

void Screen::free_removed() {
    bool moved_out = false, any = false;
    for (const auto& o : objects_) {
        moved_out |= !o;
        any |= !o || o->removed_;
    }
    if (!any) return;
    // The kind lists let go of the objects before the objects go.
    if (moved_out) {
        // They live on elsewhere, so removed_ cannot pick them out of the lists; each list is
        // built again on its next query.
        forget_kinds();  // persistent objects left for another screen
    } else {
        for (KindList& list : kinds_)
            if (list.built) std::erase_if(list.objects, [](const Object* o) { return o->removed_; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o || o->removed_; });
}

std::size_t Screen::next_kind_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

bool Screen::place_free(const Object& self, double dx, double dy) const {
    const Box b = self.bbox().moved(dx, dy);
    if (b.empty()) return true;
    // The question the rules ask most: kept to plain compares on the hot path.
    for (const auto& up : objects_) {
        const Object& o = *up;
        if (!o.solid) continue;
        // Touching edges do not count as overlap: a bottom at 100 over a top at 100 is free.
        const double left = o.x + o.mask.left, right = o.x + o.mask.right;
        if (left >= b.right || b.left >= right) continue;
        const double top = o.y + o.mask.top, bottom = o.y + o.mask.bottom;
        if (top >= b.bottom || b.top >= bottom) continue;
        if (left < right && top < bottom && !o.removed_ && &o != &self) return false;
    }
    return true;
}

void Screen::move_down_to_contact(Object& self, double limit) const {
    const Box b = self.bbox();
    if (b.empty() || !place_free(self, 0, 0)) return;
    double room = limit;
    for (const auto& o : objects_) {
        if (o->removed_ || !o->solid || o.get() == &self) continue;
        const Box ob = o->bbox();
        if (ob.empty() || ob.right <= b.left || b.right <= ob.left) continue;  // not in our lane
        // With the bottom at 100 and solid tops at 150 and 180 in the lane, room ends at 50.
        // Solids higher up are passed over; with none below, the full limit is used.
        if (ob.top >= b.bottom) room = std::min(room, ob.top - b.bottom);
    }
    self.y += room;
}
