// The pictures a backend paints, as the game hands them over: every named sprite with
// its frames, size and origin, and the SVG document of each frame. The backend
// rasterises the frames itself (librsvg on the desktop, the browser on the web).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

// One named picture with a fixed number of frames, all of the same size.
struct Sprite {
    std::string_view name;
    int frames;  // frame count
    int w, h;    // size of every frame in design units (1 unit = 1 pixel at kDesignW wide)
    int ox, oy;  // origin: the point of the frame drawn at the object's (x, y)
};

struct SpriteCatalogue {
    std::span<const Sprite> sprites;  // names are unique; every Sprite outlives the backend
    // A complete SVG document of s.w x s.h painting frame `frame` of s. Throws
    // std::out_of_range for a sprite or frame the catalogue lacks.
    std::function<std::string(const Sprite& s, int frame)> svg;

    // The sprite of that name, or null.
    const Sprite* find(std::string_view name) const {
        for (const Sprite& s : sprites)
            if (s.name == name) return &s;
        return nullptr;
    }
};
