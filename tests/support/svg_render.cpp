/*
 * Renders an SVG string through librsvg into a cairo ARGB32 surface and reads single pixels back
 * as plain colour. render_svg makes the surface that at reads, so at needs a result whose document
 * parsed; after a parse failure the surface stays null and error holds the reason.
 */
#include "support/svg_render.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

art::Rgb SvgRaster::at(int x, int y) const {
    cairo_surface_flush(surface.get());
    const auto* row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    const int a = p >> 24;
    auto channel = [a](std::uint32_t v) {
        v &= 0xff;
        // Zero alpha gives black and avoids a division by zero. A stored 64 under alpha 128 gives
        // 127.5, rounded to 128.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min(255L, std::lround(v * 255.0 / a)));
    };
    return {channel(p >> 16), channel(p >> 8), channel(p)};
}

SvgRaster render_svg(const std::string& doc, double scale) {
    SvgRaster r;
    GError* e = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &e);
    if (!h) {
        r.error = e ? e->message : "no document";
        if (e) g_error_free(e);
        return r;
    }
    rsvg_handle_get_intrinsic_size_in_pixels(h, &r.w, &r.h);
    // Rounding up keeps a partial last pixel: 10.5 becomes 11.
    const int pw = static_cast<int>(std::ceil(r.w * scale)), ph = static_cast<int>(std::ceil(r.h * scale));
    r.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    cairo_t* cr = cairo_create(r.surface.get());
    RsvgRectangle viewport{0, 0, r.w * scale, r.h * scale};
    r.ok = rsvg_handle_render_document(h, cr, &viewport, &e);
    if (e) {
        r.error = e->message;
        g_error_free(e);
    }
    cairo_destroy(cr);
    g_object_unref(h);
    return r;
}
