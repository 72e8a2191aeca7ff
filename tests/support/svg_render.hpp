// Renders the catalogue's SVG documents with librsvg, as the desktop backend does, so a
// test can look at the pixels a player would see.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "art/catalogue.hpp"

struct SvgRaster {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
    bool ok = false;
    std::string error;  // librsvg's message when parsing or rendering failed
    double w = 0, h = 0;  // the document's own size in pixels

    // The colour at a pixel, with a translucent pixel undone from its premultiplied form.
    art::Rgb at(int x, int y) const;
};

// Parses `doc` and renders it at `scale` pixels a unit.
SvgRaster render_svg(const std::string& doc, double scale = 1);
