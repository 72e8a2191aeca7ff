/*
 * Draws recorded frames into a texture through a software renderer and reads the result back as
 * pixels or a PNG. Drawing goes through canvas(), which sizes the texture, makes it the render
 * target and marks the cached pixels stale; the next read fetches them once. Check ok() before
 * drawing, since after a failed start the art, text cache and canvas do not exist.
 */
#include "platform/sdl/offscreen.hpp"

#include <cmath>
#include <utility>

#include <cairo.h>

OffscreenRenderer::OffscreenRenderer(const SpriteCatalogue& catalogue, Log& log, int workers) : catalogue_(catalogue) {
    // The renderer draws into target textures; this surface only gives it a home.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        error_ = std::string("cannot start the software renderer: ") + SDL_GetError();
        return;
    }
    art_ = std::make_unique<ArtTextures>(renderer_, catalogue, log, workers);
    art_->rasterise(1);  // one pixel per design unit
    texts_ = std::make_unique<TextCache>(renderer_, log);
    canvas_ = std::make_unique<SdlCanvas>(renderer_, *art_, *texts_);
}

// The caches are released by hand because members would otherwise be destroyed after this body,
// when the renderer their textures belong to is already gone. The canvas goes first as it refers
// to both caches, and the surface last as the renderer draws on it.
OffscreenRenderer::~OffscreenRenderer() {
    canvas_.reset();
    texts_.reset();
    art_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Sizes below 1 are raised to 1. Drawing directly on the canvas leaves new_image_ set, so the next
// draw() still paints the whole image.
SdlCanvas& OffscreenRenderer::canvas(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (!target_ || w != width_ || h != height_) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        width_ = w;
        height_ = h;
        new_image_ = true;
    }
    SDL_SetRenderTarget(renderer_, target_);
    pixels_fresh_ = false;
    return *canvas_;
}

void OffscreenRenderer::draw(const DisplayList& frame) {
    draw(frame, ChangedRegion{});
}

void OffscreenRenderer::draw(const DisplayList& frame, const ChangedRegion& region) {
    SdlCanvas& c = canvas(static_cast<int>(std::lround(frame.view.w)), static_cast<int>(std::lround(frame.view.h)));
    replay(frame, std::exchange(new_image_, false) ? ChangedRegion{} : region, catalogue_, c);
}

// The reference stays valid, but its contents change at the first read after another canvas() or
// draw(). Before any drawing it is empty.
const std::vector<std::uint32_t>& OffscreenRenderer::pixels() {
    if (!pixels_fresh_ && target_) {
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), width_ * 4);
        pixels_fresh_ = true;
    }
    return pixels_;
}

Rgb OffscreenRenderer::pixel(int x, int y) {
    const auto& p = pixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // For 0xFF336699 the shifts and narrowing casts leave 0x33, 0x66 and 0x99.
    const std::uint32_t v = p[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}

bool OffscreenRenderer::write_png(const std::string& path, std::string& error) {
    if (!target_) {
        error = "nothing has been drawn yet";
        return false;
    }
    // Works on a copy so the cached pixels keep their alpha. Cairo's ARGB32 expects premultiplied
    // colour, which equals plain colour once alpha is 255. Cairo borrows this buffer, so it has to
    // outlive `image`.
    std::vector<std::uint32_t> opaque = pixels();
    for (std::uint32_t& p : opaque) p |= 0xff000000u;  // what the player sees has no holes
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(opaque.data()),
                                                                 CAIRO_FORMAT_ARGB32, width_, height_, width_ * 4);
    const cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
