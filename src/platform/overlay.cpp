/*
 * Keeps the stack of open overlays, the oldest at the bottom, and runs, feeds and draws it.
 * Closing only sets a flag: the walks here skip flagged overlays, and frame() destroys them once
 * its loop is over, so an overlay can close itself from its own handler. Drawing goes bottom up,
 * while input and the question about typed text go top down and stop at the first overlay that
 * isn't passive.
 */
#include "platform/overlay.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

bool Overlay::closing_key(const InputEvent& event) {
    const auto* key = std::get_if<KeyPressed>(&event);
    return key && (key->name == "Return" || key->name == "Space" || key->name == "Escape" || key->name == "Start");
}

bool Overlays::any() const {
    return std::any_of(open_.begin(), open_.end(), [](const auto& o) { return !o->closed() && !o->passive(); });
}

bool Overlays::holding() const {
    return std::any_of(open_.begin(), open_.end(), [](const auto& o) { return !o->closed() && o->holds_screen(); });
}

void Overlays::frame() {
    // An overlay's frame may open another; index so that growing the list is safe.
    for (std::size_t i = 0; i < open_.size(); ++i)
        if (!open_[i]->closed()) open_[i]->frame();
    std::erase_if(open_, [](const auto& o) { return o->closed(); });
}

void Overlays::input(const InputEvent& event) {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (!(*it)->closed() && !(*it)->passive()) {
            (*it)->input(event);
            return;
        }
}

void Overlays::draw(Canvas& canvas, const View& view, bool keys_in_use) const {
    for (const auto& o : open_)
        if (!o->closed()) {
            // The flag is mutable so that this const method can set it, and it has to be set
            // before draw(), which may read it.
            o->keys_in_use_ = keys_in_use;
            o->draw(canvas, view);
        }
}

bool Overlays::takes_text() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (!(*it)->closed() && !(*it)->passive()) return (*it)->takes_text();
    return false;
}

nlohmann::json Overlays::describe() const {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& o : open_) {
        if (o->closed()) continue;
        nlohmann::json e = {{"kind", o->kind()}};
        o->describe(e);
        out.push_back(std::move(e));
    }
    return out;
}
