// What the game draws through. Coordinates are in the design space; the backend maps
// the current view onto its port. Sprites are named pictures of the art catalogue.
#pragma once

#include <string_view>

#include "platform/geometry.hpp"

struct View {
    double x = 0, y = 0, w = kDesignW, h = kDesignH;
    friend bool operator==(const View&, const View&) = default;
};

enum class Align { Left, Centre, Right };

struct SpriteDraw {
    double xscale = 1, yscale = 1;
    double angle = 0;  // degrees, counter-clockwise as the player sees it
    double alpha = 1;
    bool white = false;  // a solid white silhouette of the picture
    friend bool operator==(const SpriteDraw&, const SpriteDraw&) = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Starts a frame: the view that is shown, the screen's background colour and the
    // colour around the view.
    virtual void begin(const View& view, Rgb background, Rgb window) = 0;
    // Starts a frame that redraws only `region` (design units) of the picture the output
    // still holds: drawing is clipped to it, and the rest stays as it was. A canvas that
    // keeps no picture starts a whole frame.
    virtual void begin_within(const View& view, Rgb background, Rgb window, const Box& region) {
        (void)region;
        begin(view, background, window);
    }
    virtual void sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how = {}) = 0;
    virtual void rect(const Box& box, Rgb colour, double alpha = 1) = 0;
    // A rectangle shading from `top` at its top edge to `bottom` at its lower edge.
    virtual void gradient(const Box& box, Rgb top, Rgb bottom, double alpha = 1) = 0;
    // Text in the game's heavy typeface (Roboto Black), `size` units tall, vertically
    // centred on y.
    virtual void text(std::string_view text, double x, double y, double size, Rgb colour, double alpha = 1,
                      Align align = Align::Centre) = 0;
    virtual void end() = 0;
};

// A frame `thickness` wide just inside `box`: the focus ring and the column cursor.
inline void outline(Canvas& canvas, const Box& box, double thickness, Rgb colour, double alpha = 1) {
    const double t = thickness;
    canvas.rect({box.left, box.top, box.right, box.top + t}, colour, alpha);
    canvas.rect({box.left, box.bottom - t, box.right, box.bottom}, colour, alpha);
    canvas.rect({box.left, box.top + t, box.left + t, box.bottom - t}, colour, alpha);
    canvas.rect({box.right - t, box.top + t, box.right, box.bottom - t}, colour, alpha);
}
