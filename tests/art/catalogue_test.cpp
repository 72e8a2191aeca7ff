// The painted catalogue as the backend meets it: every frame must be an SVG document
// librsvg can parse and render at its sprite's size, chip values must land on the right
// frames, and the HUD bar's edges must match the colour the game extends it with.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "art/catalogue.hpp"

namespace {

struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;

// Parses a document; on failure returns null and puts librsvg's message in `error`.
Handle parse(const std::string& doc, std::string& error) {
    GError* e = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &e);
    if (e) {
        error = e->message;
        g_error_free(e);
    }
    return Handle(h);
}

// A rendered frame; its pixels are premultiplied ARGB in native byte order.
struct Raster {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
    bool ok = false;
    std::string error;

    art::Rgb at(int x, int y) const {
        cairo_surface_flush(surface.get());
        auto* row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
    }
};

Raster render(RsvgHandle* h, int w, int h_px) {
    Raster r;
    r.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h_px));
    cairo_t* cr = cairo_create(r.surface.get());
    RsvgRectangle viewport{0, 0, double(w), double(h_px)};
    GError* e = nullptr;
    r.ok = rsvg_handle_render_document(h, cr, &viewport, &e);
    if (e) {
        r.error = e->message;
        g_error_free(e);
    }
    cairo_destroy(cr);
    return r;
}

std::string where(const art::Sprite& s, int frame) {
    return std::string(s.name) + " frame " + std::to_string(frame);
}

TEST(ArtCatalogue, EveryFrameParsesAndRendersAtItsSpriteSize) {
    for (const art::Sprite& s : art::sprites()) {
        ASSERT_GT(s.frames, 0) << s.name;
        for (int f = 0; f < s.frames; ++f) {
            std::string error;
            Handle h = parse(art::svg(s, f), error);
            ASSERT_TRUE(h) << where(s, f) << ": " << error;
            double w = 0, hh = 0;
            ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &w, &hh)) << where(s, f);
            EXPECT_EQ(w, s.w) << where(s, f);
            EXPECT_EQ(hh, s.h) << where(s, f);
            Raster r = render(h.get(), s.w, s.h);
            EXPECT_TRUE(r.ok) << where(s, f) << ": " << r.error;
        }
    }
}

TEST(ArtCatalogue, ChipFramesShowTheirValueAndDifferWithinEachSet) {
    int sets = 0;
    for (const art::Sprite& s : art::sprites()) {
        if (!s.name.starts_with("spr_chip_set")) continue;
        ++sets;
        ASSERT_EQ(s.frames, 11) << s.name;
        EXPECT_EQ(s.w, 80);
        EXPECT_EQ(s.h, 96);
        std::set<std::string> documents;
        for (int level = 0; level < s.frames; ++level) {
            std::string doc = art::svg(s, level);
            // Frame L carries 2^(L+1) as its text, so 2 is frame 0 and 2048 frame 10.
            std::string value = ">" + std::to_string(1 << (level + 1)) + "</text>";
            EXPECT_NE(doc.find(value), std::string::npos) << where(s, level) << " lacks " << value;
            documents.insert(doc);
        }
        EXPECT_EQ(documents.size(), 11u) << s.name << " repeats a frame";
    }
    EXPECT_EQ(sets, 10);
}

TEST(ArtCatalogue, NamesAreUniqueAndFindReturnsTheCatalogueEntry) {
    std::set<std::string_view> names;
    for (const art::Sprite& s : art::sprites()) {
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
        EXPECT_EQ(art::find(s.name), &s);
    }
    EXPECT_EQ(art::find("spr_no_such_picture"), nullptr);
    EXPECT_EQ(art::find(""), nullptr);
    EXPECT_EQ(art::find("spr_chip_set"), nullptr);  // a prefix of real names is no name
}

TEST(ArtCatalogue, SvgRefusesFramesAndSpritesOutsideTheCatalogue) {
    const art::Sprite* chips = art::find("spr_chip_set0");
    ASSERT_NE(chips, nullptr);
    EXPECT_THROW(art::svg(*chips, -1), std::out_of_range);
    EXPECT_THROW(art::svg(*chips, chips->frames), std::out_of_range);
    art::Sprite stranger{"spr_stranger", 1, 10, 10, 0, 0};
    EXPECT_THROW(art::svg(stranger, 0), std::out_of_range);
}

TEST(ArtCatalogue, HudBarEdgesAreTheColourTheGameExtendsThemWith) {
    const art::Sprite* bar = art::find("spr_hud_bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->frames, 2);
    EXPECT_NE(art::hud_bar_colour(0), art::hud_bar_colour(1)) << "the modes should look different";
    for (int f = 0; f < bar->frames; ++f) {
        std::string error;
        Handle h = parse(art::svg(*bar, f), error);
        ASSERT_TRUE(h) << error;
        Raster r = render(h.get(), bar->w, bar->h);
        ASSERT_TRUE(r.ok) << r.error;
        art::Rgb want = art::hud_bar_colour(f);
        for (int x : {0, 4, bar->w - 5, bar->w - 1})
            for (int y : {1, bar->h / 2, bar->h - 2}) {
                art::Rgb got = r.at(x, y);
                EXPECT_TRUE(got == want) << "frame " << f << " at (" << x << ", " << y << "): got "
                                         << int(got.r) << "," << int(got.g) << "," << int(got.b);
            }
    }
}

}  // namespace
