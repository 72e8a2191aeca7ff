// The window's picture kept between frames, so that a frame that changed a little
// redraws only its changed rectangles:
// - with a GPU, in a texture of the window's size, then copied whole to the window and
//   presented;
// - with SDL's software renderer, in the window's own surface, of which only the changed
//   rectangles are sent to the display.
// Without either every frame is drawn whole on the window.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/changed_region.hpp"
#include "platform/display_list.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprites.hpp"

class RetainedPicture {
public:
    RetainedPicture(SDL_Window* window, SDL_Renderer* renderer, SdlCanvas& canvas, SpriteCatalogue sprites);
    ~RetainedPicture();
    RetainedPicture(const RetainedPicture&) = delete;
    RetainedPicture& operator=(const RetainedPicture&) = delete;

    // Brings the kept picture to `frame`, redrawing `region` of it (all of it when the
    // texture is new or was lost), and presents it.
    void present(const DisplayList& frame, const ChangedRegion& region);

private:
    // The texture at the window's size, made anew (and so drawn whole) when it changed.
    bool target_ready();
    // Draws into the window's surface and sends only what changed to the display.
    void present_surface(const DisplayList& frame, const ChangedRegion& region);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool on_surface_;  // the software renderer, drawing straight into the window's surface
    SdlCanvas& canvas_;
    SpriteCatalogue sprites_;
    SDL_Texture* target_ = nullptr;
    int w_ = 0, h_ = 0;
    bool fresh_ = true;
    std::vector<SDL_Rect> rects_;
};
