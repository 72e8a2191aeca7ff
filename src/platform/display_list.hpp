// A canvas that records what a frame draws, shared by every backend: the headless runner
// keeps the last frame's list so that a screenshot can replay it and tests can read what
// the player would see; the window backends draw a frame only when its list changed.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.hpp"

struct DrawCommand {
    enum class Type { Sprite, Rect, Gradient, Text } type = Type::Sprite;
    std::string name;  // sprite name, or the text
    int frame = 0;
    double x = 0, y = 0;
    SpriteDraw how;
    Box box;
    Rgb colour, colour2;
    double alpha = 1;
    double size = 0;
    Align align = Align::Centre;
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

class DisplayList : public Canvas {
public:
    View view;
    Rgb background, window;
    // The commands of the last frame. Entries are reused from frame to frame, so
    // recording a frame allocates nothing once the list has grown to its size.
    std::span<const DrawCommand> commands() const { return {store_.data(), used_}; }

    void begin(const View& v, Rgb bg, Rgb win) override;
    void sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how) override;
    void rect(const Box& box, Rgb colour, double alpha) override;
    void gradient(const Box& box, Rgb top, Rgb bottom, double alpha) override;
    void text(std::string_view text, double x, double y, double size, Rgb colour, double alpha,
              Align align) override;
    void end() override {}

    // Two frames are equal when they would put the same picture on the display.
    friend bool operator==(const DisplayList& a, const DisplayList& b);

private:
    DrawCommand& next(DrawCommand::Type type);
    std::vector<DrawCommand> store_;
    std::size_t used_ = 0;
};

// Replays a recorded frame on another canvas, or one of its drawings.
void replay(const DisplayList& list, Canvas& canvas);
void replay(const DrawCommand& c, Canvas& canvas);

// Writes a PNG of a recorded frame; null when a build has no renderer.
using ShotWriter = std::function<bool(const DisplayList&, const std::string& path, std::string& error)>;

// What a window backend keeps so that it draws only when the picture changes: the game
// runs every frame into `next()`, and the backend draws and presents it only when
// `changed()` says so. A board that nobody touches then costs the frame's rules alone.
class PresentedFrames {
public:
    // The list the coming frame is recorded into.
    DisplayList& next() { return next_; }
    // Whether the frame just recorded must be drawn: it differs from the last one that
    // was, or the display lost its picture since. When true, it counts as presented.
    bool changed();
    // After changed() said true, until the next frame is recorded: whether the display
    // lost its picture (so the frame must be drawn whole), and the frame it replaces.
    bool lost() const { return lost_; }
    const DisplayList& replaced() const { return next_; }
    // The display needs the whole picture again (a resize, an expose, a lost context).
    void invalidate() { stale_ = true; }
    // Whether the display lost its picture since the last draw, for a backend that draws
    // `presented()` again while no frames run; clears the mark.
    bool take_lost() { return std::exchange(stale_, false); }
    const DisplayList& presented() const { return shown_; }

private:
    DisplayList next_, shown_;
    bool stale_ = true, lost_ = true;
};
