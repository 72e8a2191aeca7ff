// A line of text the player types, in the game's look: a white box with the text and a
// blinking caret after it, held to a number of characters. It reads typed text and the
// keys that edit it: Backspace takes the last character off, Return confirms, Escape
// cancels. A view that holds one hands it its input and draws it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/canvas.hpp"
#include "platform/input.hpp"

class TextField {
public:
    enum class Outcome { typing, confirmed, cancelled };

    // `cap`: the most characters (not bytes) it holds.
    explicit TextField(std::size_t cap, std::string text = {});

    // What the event does to the field; events that are not its own are left alone (typing).
    Outcome input(const InputEvent& event);
    // Counts the caret's blink.
    void frame() { ++frames_; }
    void draw(Canvas& canvas, const Box& box) const;

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    // Characters, as the cap counts them: UTF-8 sequences.
    static std::size_t characters(const std::string& text);

private:
    std::size_t cap_;
    std::string text_;
    int frames_ = 0;
};
