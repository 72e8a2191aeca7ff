// Recorded frames drawn by SDL's software renderer into memory, with the game's art and
// typeface: the runner's screenshots, the render benchmark and the drawing tests. Needs
// no window and no display. The art stays rasterised from one frame to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/changed_region.hpp"
#include "platform/display_list.hpp"
#include "platform/log.hpp"
#include "platform/sdl/art_textures.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/text_cache.hpp"

class OffscreenRenderer {
public:
    // `workers` background threads rasterise the art (0: each frame when first drawn).
    OffscreenRenderer(const SpriteCatalogue& catalogue, Log& log, int workers = 0);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False, with the reason in error(), when SDL's software renderer could not start.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    // Makes the image `w` x `h` pixels (kept while the size stays) and returns the
    // canvas that draws on it, for drawing a frame directly.
    SdlCanvas& canvas(int w, int h);
    // Replays a recorded frame onto an image the size of its view in design units.
    void draw(const DisplayList& frame);
    // The same, redrawing only `region` of the image the last draw left (all of it when
    // the image is new), as a window's kept picture is.
    void draw(const DisplayList& frame, const ChangedRegion& region);

    // Carries out the drawing queued so far, without reading the image back (for timing).
    void flush() { SDL_RenderFlush(renderer_); }

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels of the image, 0xAARRGGBB row by row, read back from the renderer once
    // after each canvas() or draw().
    const std::vector<std::uint32_t>& pixels();
    Rgb pixel(int x, int y);
    bool write_png(const std::string& path, std::string& error);

    ArtTextures& art() { return *art_; }
    TextCache& texts() { return *texts_; }

private:
    SpriteCatalogue catalogue_;
    std::string error_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    int width_ = 0, height_ = 0;
    std::unique_ptr<ArtTextures> art_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::vector<std::uint32_t> pixels_;
    bool pixels_fresh_ = false;
    bool new_image_ = false;  // made since the last draw: nothing on it to keep
};
