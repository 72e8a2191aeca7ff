// The painted catalogue as the backend meets it: every frame must be an SVG document
// librsvg can parse and render at its sprite's size, chip values must land on the right
// frames, and the HUD bar's edges must match the colour the game extends it with.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "art/catalogue.hpp"
#include "support/svg_render.hpp"

namespace {

std::string where(const art::Sprite& s, int frame) {
    return std::string(s.name) + " frame " + std::to_string(frame);
}

TEST(ArtCatalogue, EveryFrameParsesAndRendersAtItsSpriteSize) {
    for (const art::Sprite& s : art::sprites()) {
        ASSERT_GT(s.frames, 0) << s.name;
        for (int f = 0; f < s.frames; ++f) {
            SvgRaster r = render_svg(art::svg(s, f));
            ASSERT_TRUE(r.ok) << where(s, f) << ": " << r.error;
            EXPECT_EQ(r.w, s.w) << where(s, f);
            EXPECT_EQ(r.h, s.h) << where(s, f);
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
        SvgRaster r = render_svg(art::svg(*bar, f));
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
