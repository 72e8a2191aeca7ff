// The window's picture kept between frames in a texture of the window's size: a frame
// that changed a little redraws only its changed rectangles into it, and the texture is
// then copied whole to the window and presented. Without render targets every frame is
// drawn whole on the window.
#pragma once

#include <SDL.h>

#include "platform/changed_region.hpp"
#include "platform/headless/display_list.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprites.hpp"

class RetainedPicture {
public:
    RetainedPicture(SDL_Renderer* renderer, SdlCanvas& canvas, SpriteCatalogue sprites);
    ~RetainedPicture();
    RetainedPicture(const RetainedPicture&) = delete;
    RetainedPicture& operator=(const RetainedPicture&) = delete;

    // Brings the kept picture to `frame`, redrawing `region` of it (all of it when the
    // texture is new or was lost), and presents it.
    void present(const DisplayList& frame, const ChangedRegion& region);

private:
    // The texture at the window's size, made anew (and so drawn whole) when it changed.
    bool target_ready();

    SDL_Renderer* renderer_;
    SdlCanvas& canvas_;
    SpriteCatalogue sprites_;
    SDL_Texture* target_ = nullptr;
    int w_ = 0, h_ = 0;
    bool fresh_ = true;
};
