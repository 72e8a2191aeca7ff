// Overlays: views a service puts over the current screen (a house video, the list of
// achievements). While one is open it takes every touch and key, and the screen below
// waits: it is drawn as it stands, and nothing of it but the services' answers runs
// until the overlay closes (unless the overlay lets it run on, as a card does). Each view has one way out, its close button: a touch on it,
// or Return, Space or Escape.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/canvas.hpp"
#include "platform/input.hpp"

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual std::string_view kind() const = 0;
    virtual void frame() {}
    virtual void input(const InputEvent& /*event*/) {}
    // Draws over the whole view, in design-space coordinates.
    virtual void draw(Canvas& canvas, const View& view) const = 0;
    // Adds the overlay's own fields to its dump entry.
    virtual void describe(nlohmann::json& /*out*/) const {}
    // Whether the screen below waits whole while this is open (an ad, a view of the
    // services). A card that only asks something of the player lets it run on: only the
    // rules that count the player's own time wait then (Runtime::player_away).
    virtual bool holds_screen() const { return !passive(); }
    // A notice: drawn over the screen, but it takes no input and the screen goes on
    // under it.
    virtual bool passive() const { return false; }
    // Whether it reads typed text now (a text field has the focus): the backend raises the
    // system's keyboard or its text input for it.
    virtual bool takes_text() const { return false; }

    bool closed() const { return closed_; }
    // Takes the overlay away at the end of this frame's overlay step.
    void close() { closed_ = true; }

protected:
    // Whether the player is on the keys: the close button then wears the focus ring.
    bool keys_in_use() const { return keys_in_use_; }
    // Whether `event` is a key that presses the focused close button, or Escape.
    static bool closing_key(const InputEvent& event);

private:
    friend class Overlays;
    bool closed_ = false;
    mutable bool keys_in_use_ = false;
};

class Overlays {
public:
    void open(std::unique_ptr<Overlay> overlay) { open_.push_back(std::move(overlay)); }
    // Whether an overlay that holds the screen (any but a notice) is open.
    bool any() const;
    // Whether an open overlay holds the screen below (Overlay::holds_screen).
    bool holding() const;
    // Runs every open overlay's frame, then lets the closed ones go.
    void frame();
    // The topmost open overlay takes the input.
    void input(const InputEvent& event);
    void draw(Canvas& canvas, const View& view, bool keys_in_use) const;
    // Whether the topmost overlay that takes input reads typed text now.
    bool takes_text() const;
    // Closes every open overlay (the game starting over).
    void close_all() {
        for (auto& o : open_) o->close();
    }
    // Every open overlay, bottom first, as {kind, ...}.
    nlohmann::json describe() const;

private:
    std::vector<std::unique_ptr<Overlay>> open_;
};
