// The Canvas over an SDL renderer: the current view fitted onto the renderer's output
// (its target texture when one is set), sprites from the rasterised art, rectangles and
// gradients as geometry, and text from the text cache.
#pragma once

#include <SDL.h>

#include "platform/canvas.hpp"
#include "platform/port_map.hpp"
#include "platform/sdl/art_textures.hpp"
#include "platform/sdl/text_cache.hpp"

class SdlCanvas : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, ArtTextures& art, TextCache& texts);

    // Clears the output to the window colour and the view to the background colour;
    // drawing is clipped to the view until end().
    void begin(const View& view, Rgb background, Rgb window) override;
    // The output keeps its picture outside `region`, grown to whole pixels; inside it the
    // view's background is laid again and drawing is clipped to it until end().
    void begin_within(const View& view, Rgb background, Rgb window, const Box& region) override;
    // The sprite's origin lands on (x, y); scale and rotation (counter-clockwise, in
    // degrees) are about the origin, and a negative scale mirrors the picture.
    void sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how = {}) override;
    void rect(const Box& box, Rgb colour, double alpha = 1) override;
    void gradient(const Box& box, Rgb top, Rgb bottom, double alpha = 1) override;
    void text(std::string_view text, double x, double y, double size, Rgb colour, double alpha = 1,
              Align align = Align::Centre) override;
    void end() override;

    // The output pixels that begin_within() of `region` draws on, for the frame being
    // drawn or the last one (empty when none).
    SDL_Rect region_pixels(const Box& region) const;
    // How the view of the frame being drawn lies on the output.
    const PortMap& port() const { return port_; }
    // The renderer's output size in pixels (its target's when one is set).
    static SDL_Point output_size(SDL_Renderer* renderer);

private:
    // Fits the view on the output; returns the view's area on it in whole pixels.
    SDL_Rect fit(const View& view);
    SDL_Renderer* renderer_;
    ArtTextures& art_;
    TextCache& texts_;
    PortMap port_;
    bool clipped_out_ = false;  // the region lies off the output: nothing is drawn
};
