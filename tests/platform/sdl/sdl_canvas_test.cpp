// What the software renderer puts on screen: colours inside rects and gradients, pictures
// placed by their origins, scaled, mirrored and turned, white silhouettes, text where it
// was asked for, and the window colour around a view narrower than the output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

#include <cairo.h>

#include "art/catalogue.hpp"
#include "platform/sdl/desktop.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{100, 100, 100};

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct OffscreenTest : ::testing::Test {
    Log log;
    OffscreenRenderer screen{art::catalogue(), log};
    DisplayList list;
    Canvas& rec = list;  // the defaults of the drawing calls live on Canvas

    void SetUp() override { ASSERT_TRUE(screen.ok()) << screen.error(); }
    void start(Rgb background = kWhite, View view = {}) { list.begin(view, background, {0, 0, 0}); }
    void draw() { screen.draw(list); }
    Rgb at(int x, int y) { return screen.pixel(x, y); }

    // The middle of the pixels within `area` that differ clearly from `background`.
    std::optional<Vec2> ink_centre(const Box& area, Rgb background) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = static_cast<int>(area.top); y < area.bottom; ++y)
            for (int x = static_cast<int>(area.left); x < area.right; ++x)
                if (distance(at(x, y), background) > 200) sx += x + 0.5, sy += y + 0.5, ++n;
        if (n == 0) return std::nullopt;
        return Vec2{sx / n, sy / n};
    }
};

TEST_F(OffscreenTest, RectsAndGradientsFillTheirBoxesAndBlendByAlpha) {
    start();
    rec.rect({100, 100, 200, 150}, {200, 30, 40});
    rec.rect({300, 100, 400, 150}, {0, 0, 255}, 0.5);
    rec.gradient({0, 200, 640, 300}, {0, 0, 0}, {255, 255, 255});
    draw();
    EXPECT_EQ(screen.width(), 640);
    EXPECT_EQ(screen.height(), 1136);
    EXPECT_EQ(at(150, 125), (Rgb{200, 30, 40}));
    EXPECT_EQ(at(99, 125), kWhite);   // boxes are half-open on both sides
    EXPECT_EQ(at(200, 125), kWhite);
    EXPECT_LE(distance(at(350, 125), {127, 127, 255}), 6);
    EXPECT_LE(at(320, 201).r, 8);
    EXPECT_NEAR(at(320, 250).r, 128, 6);
    EXPECT_GE(at(320, 298).r, 247);
    EXPECT_EQ(at(320, 300), kWhite);
}

TEST_F(OffscreenTest, SpritesLandByTheirOriginAndScaleMirrorAndTurnAboutIt) {
    start(kGrey);
    rec.sprite("spr_chip_set0", 3, 300, 300, {});                 // origin at its top-left
    rec.sprite("spr_star", 0, 500, 300, {});                      // origin at its middle
    rec.sprite("spr_chip_set0", 3, 100, 600, {2, 1});             // twice as wide
    rec.sprite("spr_chip_set0", 3, 400, 600, {-1, 1});            // mirrored to the left of x
    rec.sprite("spr_chip_set0", 3, 400, 1000, {1, 1, 90});        // turned up, a quarter left
    draw();
    // The chip covers [300, 380) x [300, 396) and nothing outside it.
    EXPECT_GT(distance(at(340, 348), kGrey), 60);
    EXPECT_EQ(at(298, 348), kGrey);
    EXPECT_EQ(at(382, 348), kGrey);
    EXPECT_EQ(at(340, 398), kGrey);
    // The star is centred on its position.
    EXPECT_GT(distance(at(500, 300), kGrey), 60);
    EXPECT_EQ(at(500 - 40, 300 - 40), kGrey);
    // Scaled: the right half of the doubled chip lies beyond an unscaled chip's width.
    EXPECT_GT(distance(at(220, 648), kGrey), 60);
    EXPECT_EQ(at(262, 648), kGrey);
    // Mirrored: the chip reaches left of its x, not right.
    EXPECT_GT(distance(at(360, 648), kGrey), 60);
    EXPECT_EQ(at(440, 648), kGrey);
    // Turned 90 degrees counter-clockwise about its top-left corner: it now stands
    // above that corner, 96 wide and 80 high.
    EXPECT_GT(distance(at(448, 960), kGrey), 60);
    EXPECT_EQ(at(440, 1040), kGrey);
    EXPECT_EQ(at(448, 910), kGrey);
}

TEST_F(OffscreenTest, WhiteSilhouetteAndAlphaChangeHowAPictureShows) {
    start(kGrey);
    rec.sprite("spr_chip_set0", 5, 100, 100, {1, 1, 0, 1, true});
    rec.sprite("spr_chip_set0", 5, 300, 100, {});
    rec.sprite("spr_chip_set0", 5, 500, 100, {1, 1, 0, 0.5});
    draw();
    const Rgb silhouette = at(140, 120), plain = at(340, 120), faded = at(540, 120);
    EXPECT_EQ(silhouette, kWhite);
    EXPECT_NE(plain, kWhite);
    // Half-way between the picture and the grey behind it.
    EXPECT_NEAR(faded.r, (plain.r + kGrey.r) / 2.0, 4);
    EXPECT_NEAR(faded.g, (plain.g + kGrey.g) / 2.0, 4);
    EXPECT_NEAR(faded.b, (plain.b + kGrey.b) / 2.0, 4);
}

TEST_F(OffscreenTest, TextIsCentredOnItsPointOrAlignedToItsEdges) {
    ASSERT_TRUE(screen.texts().has_font());
    start();
    rec.text("888", 320, 200, 80, {200, 0, 0}, 1, Align::Centre);
    rec.text("888", 40, 400, 80, {0, 0, 0}, 1, Align::Left);
    rec.text("888", 600, 600, 80, {0, 0, 0}, 1, Align::Right);
    draw();
    const auto centred = ink_centre({0, 100, 640, 300}, kWhite);
    ASSERT_TRUE(centred);
    EXPECT_NEAR(centred->x, 320, 3);
    EXPECT_NEAR(centred->y, 200, 3);  // the middle of the digits sits on y
    int red = 0;  // drawn in its own colour
    for (int y = 100; y < 300; ++y)
        for (int x = 0; x < 640; ++x) red += at(x, y) == Rgb{200, 0, 0};
    EXPECT_GT(red, 500);

    const auto left = ink_centre({0, 300, 640, 500}, kWhite);
    ASSERT_TRUE(left);
    EXPECT_GT(left->x, 40 + 40);  // three digits of an 80-unit face run well past 80 units
    EXPECT_FALSE(ink_centre({0, 300, 40, 500}, kWhite)) << "nothing left of a left-aligned text";
    EXPECT_TRUE(ink_centre({40, 300, 50, 500}, kWhite)) << "it starts at its x";
    EXPECT_FALSE(ink_centre({600, 500, 640, 700}, kWhite)) << "nothing right of a right-aligned text";
    EXPECT_TRUE(ink_centre({585, 500, 600, 700}, kWhite)) << "it ends at its x";
}

// The typeface is one face set to each size in turn: a string drawn after others of other
// sizes comes out pixel for pixel as from a face opened at its own size, and sits as well.
TEST_F(OffscreenTest, TextsOfManySizesDrawAsEachSizeAlone) {
    ASSERT_TRUE(screen.texts().has_font());
    constexpr int kSizes[] = {30, 91, 12, 64};
    start();
    for (int k = 0; k < 4; ++k) rec.text("2048", 320, 250 + 150 * k, kSizes[k], {0, 0, 0});
    draw();
    OffscreenRenderer alone(art::catalogue(), log);
    for (int k = 0; k < 4; ++k) {
        const int size = kSizes[k];
        start();
        rec.text("2048", 320, 250, size, {0, 0, 0});
        alone.draw(list);
        const auto centre = ink_centre({0, 250.0 + 150 * k - 75, 640, 250.0 + 150 * k + 75}, kWhite);
        ASSERT_TRUE(centre) << size;
        EXPECT_NEAR(centre->y, 250 + 150 * k, 2) << size;
        for (int y = 175; y < 325; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(alone.pixel(x, y), screen.pixel(x, y + 150 * k)) << "size " << size << " at " << x << "," << y;
    }
}

TEST_F(OffscreenTest, ANarrowerViewIsCentredWithTheWindowColourBesideIt) {
    // A half-width view on a full-size image: one unit is one pixel, with bars of the
    // window colour on both sides; drawing outside the view stays off the bars.
    SdlCanvas& c = screen.canvas(640, 1136);
    c.begin({0, 0, 320, 1136}, kWhite, {10, 20, 30});
    c.rect({0, 0, 10, 10}, {200, 0, 0});
    c.rect({-100, 500, 400, 600}, {0, 200, 0});
    c.end();
    EXPECT_EQ(at(50, 300), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(600, 300), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(320, 300), kWhite);
    EXPECT_EQ(at(165, 5), (Rgb{200, 0, 0}));
    EXPECT_EQ(at(155, 5), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(100, 550), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(500, 550), (Rgb{10, 20, 30}));
    EXPECT_EQ(at(300, 550), (Rgb{0, 200, 0}));

    // A view of half the size fills the image at twice the scale, from the view's corner.
    screen.canvas(640, 1136);
    c.begin({100, 100, 320, 568}, kWhite, {10, 20, 30});
    c.rect({110, 110, 120, 120}, {200, 0, 0});
    c.end();
    EXPECT_EQ(at(30, 30), (Rgb{200, 0, 0}));
    EXPECT_EQ(at(18, 30), kWhite);
    EXPECT_EQ(at(42, 30), kWhite);
}

TEST_F(OffscreenTest, RepeatedTextsRenderOnceAndTheLeastRecentGoWhenTheCacheIsFull) {
    TextCache& texts = screen.texts();
    ASSERT_TRUE(texts.has_font());
    auto frame = [&](std::string_view score) {
        start();
        rec.text(score, 100, 100, 40, {0, 0, 0});
        rec.text("15", 500, 100, 40, {0, 0, 0});
        rec.text("15", 500, 300, 60, {0, 0, 0});  // another size is another string
        draw();
    };
    frame("120");
    EXPECT_EQ(texts.renders(), 3);
    for (int i = 0; i < 5; ++i) frame("120");
    EXPECT_EQ(texts.renders(), 3);
    frame("124");
    EXPECT_EQ(texts.renders(), 4);

    for (std::size_t i = 0; i < TextCache::kCapacity; ++i) texts.get(std::to_string(10000 + i), 40);
    const auto before = texts.renders();
    texts.get(std::to_string(10000 + TextCache::kCapacity - 1), 40);
    EXPECT_EQ(texts.renders(), before) << "the most recent string is still kept";
    texts.get("120", 40);
    EXPECT_EQ(texts.renders(), before + 1) << "a string unused the longest was let go";
}

TEST(ShotWriter, WritesAPngTheSizeOfTheViewInDesignUnits) {
    const auto path = std::filesystem::temp_directory_path() / ("stackwell-shot-" + std::to_string(::getpid()) + ".png");
    DisplayList list;
    Canvas& rec = list;
    list.begin({-106, 0, 852, 1136}, {221, 235, 241}, {0, 0, 0});
    rec.rect({0, 0, 640, 100}, {37, 37, 37});
    rec.sprite("spr_board_default", 0, 20, 232, {});
    auto shoot = software_shot_writer(art::catalogue());
    std::string error;
    ASSERT_TRUE(shoot(list, path.string(), error)) << error;
    ASSERT_TRUE(shoot(list, path.string(), error)) << error;  // a second shot reuses the art

    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 852);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1136);
    auto pixel = [&](int x, int y) {
        const auto* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        return Rgb{static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                   static_cast<unsigned char>(v)};
    };
    EXPECT_EQ(pixel(106 + 320, 50), (Rgb{37, 37, 37}));  // design x 320 lies 106 pixels in
    EXPECT_EQ(pixel(50, 50), (Rgb{221, 235, 241}));      // left of the screen, still the view
    EXPECT_NE(pixel(106 + 320, 232 + 440), (Rgb{221, 235, 241}));
    cairo_surface_destroy(png);

    list.begin({}, {255, 255, 255}, {0, 0, 0});
    EXPECT_FALSE(shoot(list, "/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
