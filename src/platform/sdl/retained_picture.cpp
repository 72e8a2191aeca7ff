/*
 * Shows frames in a window while repainting as little as possible. Each frame takes one of three
 * routes: the window's own surface, a kept texture copied to the window, or a full redraw when no
 * such texture can be had. The first two share fresh_, which starts true and forces a whole
 * repaint when there is no earlier picture to build on.
 */
#include "platform/sdl/retained_picture.hpp"

#include <utility>

#include <cstring>

namespace {

bool software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

}  // namespace

RetainedPicture::RetainedPicture(SDL_Window* window, SDL_Renderer* renderer, SdlCanvas& canvas, SpriteCatalogue sprites)
    : window_(window), renderer_(renderer), on_surface_(software(renderer)), canvas_(canvas), sprites_(std::move(sprites)) {}

RetainedPicture::~RetainedPicture() {
    if (target_) SDL_DestroyTexture(target_);
}

// On failure target_ is null, so the next frame simply tries again. Blending is off so that the
// copy replaces the window's pixels whatever the texture's alpha.
bool RetainedPicture::target_ready() {
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (target_ && w == w_ && h == h_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target_) return false;
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    w_ = w;
    h_ = h;
    fresh_ = true;
    return true;
}

void RetainedPicture::present_surface(const DisplayList& frame, const ChangedRegion& region) {
    const bool whole = std::exchange(fresh_, false) || region.whole;
    replay(frame, whole ? ChangedRegion{} : region, sprites_, canvas_);
    // SDL may queue drawing commands; they must reach the surface before it is sent to the
    // display.
    SDL_RenderFlush(renderer_);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
        return;
    }
    rects_.clear();
    for (const Box& box : region.boxes) {
        const SDL_Rect r = canvas_.region_pixels(box);
        if (r.w > 0 && r.h > 0) rects_.push_back(r);
    }
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void RetainedPicture::present(const DisplayList& frame, const ChangedRegion& region) {
    if (on_surface_) {
        present_surface(frame, region);
        return;
    }
    if (!target_ready()) {
        replay(frame, canvas_);
        SDL_RenderPresent(renderer_);
        return;
    }
    // The target must return to the window before the copy. The copy is whole because the window's
    // back buffer need not survive a present; only the texture reliably holds the earlier picture.
    SDL_SetRenderTarget(renderer_, target_);
    replay(frame, std::exchange(fresh_, false) ? ChangedRegion{} : region, sprites_, canvas_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}
