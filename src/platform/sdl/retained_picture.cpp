#include "platform/sdl/retained_picture.hpp"

#include <utility>

RetainedPicture::RetainedPicture(SDL_Renderer* renderer, SdlCanvas& canvas, SpriteCatalogue sprites)
    : renderer_(renderer), canvas_(canvas), sprites_(std::move(sprites)) {}

RetainedPicture::~RetainedPicture() {
    if (target_) SDL_DestroyTexture(target_);
}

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

void RetainedPicture::present(const DisplayList& frame, const ChangedRegion& region) {
    if (!target_ready()) {
        replay(frame, canvas_);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, target_);
    replay(frame, std::exchange(fresh_, false) ? ChangedRegion{} : region, sprites_, canvas_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}
