// Paints the game's icon (the catalogue's spr_icon) as a PNG for the desktop launcher:
// make_icon OUTPUT.png [SIZE]. The installed icon comes from the same art as the game.
#include <cstdio>
#include <cstdlib>

#include <cairo.h>

#include "art/catalogue.hpp"
#include "platform/sdl/art_textures.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.png [SIZE]\n");
        return 2;
    }
    const art::Sprite* icon = art::find("spr_icon");
    if (!icon) {
        std::fprintf(stderr, "make_icon: the catalogue has no spr_icon\n");
        return 1;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : icon->w;
    ArtRaster raster = rasterise(art::catalogue(), *icon, 0, static_cast<double>(size) / icon->w);
    if (!raster.error.empty()) {
        std::fprintf(stderr, "make_icon: %s\n", raster.error.c_str());
        return 1;
    }
    // Back to premultiplied alpha, as cairo keeps its pixels.
    for (std::uint32_t& p : raster.pixels) {
        const std::uint32_t a = p >> 24;
        auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        p = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
    }
    cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(raster.pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, raster.w, raster.h, raster.w * 4);
    const cairo_status_t status = cairo_surface_write_to_png(image, argv[1]);
    cairo_surface_destroy(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
