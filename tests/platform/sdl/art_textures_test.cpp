// The catalogue as textures: every frame paints without an error at the size its scale
// asks for, frames wrap, unknown names draw nothing, and a new output scale is painted
// only once a resize has settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include <cmath>

#include "art/catalogue.hpp"
#include "platform/sdl/art_textures.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

std::uint32_t alpha(const ArtRaster& r, int x, int y) { return r.pixels[static_cast<std::size_t>(y) * r.w + x] >> 24; }

TEST(Rasterise, PaintsAFrameAtItsScaleWithStraightAlpha) {
    const art::Sprite& chip = *art::find("spr_chip_set0");
    ArtRaster r = rasterise(art::catalogue(), chip, 0, 1.5);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.w, 120);
    EXPECT_EQ(r.h, 144);
    EXPECT_EQ(alpha(r, r.w / 2, r.h / 2), 255u);
    EXPECT_EQ(r.pixels[0], 0u) << "the rounded corner is clear";

    // Straight alpha: a half-covered edge pixel keeps its full colour, it is not darkened.
    const art::Sprite& star = *art::find("spr_star");
    ArtRaster s = rasterise(art::catalogue(), star, 0, 1);
    bool found_edge = false;
    for (std::uint32_t p : s.pixels) {
        const std::uint32_t a = p >> 24, r8 = (p >> 16) & 255, g8 = (p >> 8) & 255;
        if (a > 20 && a < 200 && std::max(r8, g8) > a + 30) found_edge = true;
    }
    EXPECT_TRUE(found_edge);

    whiten(s);
    for (std::uint32_t p : s.pixels) ASSERT_TRUE(p == 0 || (p & 0x00ffffffu) == 0x00ffffffu);

    EXPECT_EQ(rasterise(art::catalogue(), chip, 99, 1).error.empty(), false) << "a frame the sprite lacks is an error, not a crash";
}

TEST(ArtTextures, EveryCatalogueFramePaintsInTheBackgroundAtTheRequestedScale) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log, 4);
    ASSERT_TRUE(screen.ok());
    ArtTextures& art = screen.art();
    art.rasterise(0.5);
    art.finish();
    EXPECT_TRUE(art.complete());
    for (const art::Sprite& s : art::sprites())
        for (int f = 0; f < s.frames; ++f) {
            const ArtTextures::Frame t = art.get(s.name, f);
            ASSERT_NE(t.texture, nullptr) << s.name << " " << f;
            EXPECT_EQ(t.w, static_cast<int>(std::ceil(s.w * 0.5))) << s.name;
            EXPECT_EQ(t.h, static_cast<int>(std::ceil(s.h * 0.5))) << s.name;
            EXPECT_DOUBLE_EQ(t.scale, 0.5);
        }
    EXPECT_TRUE(log.take().empty()) << "no frame failed to paint";
}

TEST(ArtTextures, FramesWrapAndUnknownNamesDrawNothingWithOneLogLine) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    ArtTextures& art = screen.art();
    const int frames = art::find("spr_chip_set0")->frames;
    EXPECT_EQ(art.get("spr_chip_set0", frames + 2).texture, art.get("spr_chip_set0", 2).texture);
    EXPECT_EQ(art.get("spr_chip_set0", -1).texture, art.get("spr_chip_set0", frames - 1).texture);
    EXPECT_EQ(art.get("spr_no_such_picture", 0).texture, nullptr);
    EXPECT_EQ(art.get("spr_no_such_picture", 0).texture, nullptr);
    EXPECT_EQ(log.take().size(), 1u);
}

TEST(ArtTextures, ANewScaleIsPaintedOnceTheOutputHasSettledOnIt) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    ArtTextures& art = screen.art();
    EXPECT_DOUBLE_EQ(art.get("spr_clock", 0).scale, 1);
    art.follow(1.004);  // within rounding of the current scale: nothing to do
    for (int i = 0; i < 14; ++i) art.follow(0.8);
    EXPECT_DOUBLE_EQ(art.scale(), 1);
    art.follow(0.8);
    EXPECT_DOUBLE_EQ(art.scale(), 0.8);
    // Until the new frame is painted the old texture still draws.
    EXPECT_DOUBLE_EQ(art.get("spr_clock", 0).scale, 1);
    art.finish();
    const ArtTextures::Frame after = art.get("spr_clock", 0);
    EXPECT_DOUBLE_EQ(after.scale, 0.8);
    EXPECT_EQ(after.w, static_cast<int>(std::ceil(art::find("spr_clock")->w * 0.8)));
}

// Nothing is painted ahead: a frame is painted when first drawn, at the scale of the
// moment, and the frames drawn so far are painted again in the background at a new one.
TEST(ArtTextures, FramesArePaintedWhenFirstDrawnAndDrawnOnesAgainAtANewScale) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log, 2);
    ArtTextures& art = screen.art();
    art.upload_ready();
    EXPECT_TRUE(art.complete()) << "with nothing drawn yet there is nothing to paint";
    EXPECT_DOUBLE_EQ(art.get("spr_clock", 1).scale, 1);
    art.rasterise(0.5);
    for (int i = 0; i < 60'000 && !art.complete(); ++i) {
        art.upload_ready();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(art.complete());
    EXPECT_DOUBLE_EQ(art.get("spr_clock", 1).scale, 0.5) << "the drawn frame was painted again in the background";
    const ArtTextures::Frame fresh = art.get("spr_clock", 0);
    EXPECT_DOUBLE_EQ(fresh.scale, 0.5);
    EXPECT_EQ(fresh.w, static_cast<int>(std::ceil(art::find("spr_clock")->w * 0.5)));
    EXPECT_TRUE(log.take().empty());
}

// The board looks and the full-screen pictures are not painted ahead but when first
// drawn; at a new scale, one drawn again is painted at it, not stretched from the old.
TEST(ArtTextures, LargePicturesArePaintedWhenDrawnAndAgainAtANewScale) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log, 2);
    ArtTextures& art = screen.art();
    EXPECT_DOUBLE_EQ(art.get("spr_boards", 3).scale, 1);
    art.rasterise(0.5);
    for (int i = 0; i < 60'000 && !art.complete(); ++i) {
        art.upload_ready();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(art.complete()) << "the background painting ends without the large pictures";
    const ArtTextures::Frame look = art.get("spr_boards", 3);
    EXPECT_DOUBLE_EQ(look.scale, 0.5);
    EXPECT_EQ(look.w, static_cast<int>(std::ceil(art::find("spr_boards")->w * 0.5)));
}

TEST(ArtTextures, NeverPaintsPastWhatTheDisplayCanShow) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    ArtTextures& art = screen.art();
    art.set_scale_cap(1.5);
    art.rasterise(6.2);  // a 4000 x 7000 window on a smaller display
    EXPECT_DOUBLE_EQ(art.scale(), 1.5);
    EXPECT_DOUBLE_EQ(art.get("spr_clock", 0).scale, 1.5);
    for (int i = 0; i < 20; ++i) art.follow(4.0);
    EXPECT_DOUBLE_EQ(art.scale(), 1.5) << "a bigger window changes nothing past the cap";
    for (int i = 0; i < 20; ++i) art.follow(0.9);
    EXPECT_DOUBLE_EQ(art.scale(), 0.9);
}

// Resident memory in kB.
long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(ArtTextures, MemoryReturnsNearItsStartAfterManyResizes) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the art's";
#endif
    // The large pictures, which hold most of the memory: whole backgrounds and boards.
    static const std::vector<Sprite> large = [] {
        std::vector<Sprite> out;
        for (const Sprite& s : art::sprites())
            if (long{s.w} * s.h >= 200'000) out.push_back(s);
        return out;
    }();
    ASSERT_FALSE(large.empty());
    Log log;
    OffscreenRenderer screen(SpriteCatalogue{large, art::catalogue().svg}, log, 2);
    ArtTextures& art = screen.art();
    art.rasterise(0.5);
    art.finish();
    const long start = resident_kb();
    // A window dragged bigger and smaller: each size settles and is painted, some only in
    // part before the next one comes.
    for (int i = 0; i < 16; ++i) {
        art.rasterise(0.6 + 0.2 * (i % 4));
        if (i % 2 == 0) art.finish();
        art.upload_ready();
    }
    art.rasterise(0.5);
    art.finish();
    const long end = resident_kb();
    std::printf("art memory: %ld kB at the start, %ld kB after 16 resizes\n", start, end);
    EXPECT_LT(end, start + start / 5 + 8 * 1024) << "kB";
}

TEST(ArtTextures, StayWithinTheirBudgetReleasingTheLeastRecentlyDrawn) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log, 0);
    ArtTextures& art = screen.art();
    art.rasterise(1);
    const art::Sprite& chips = *art::find("spr_chip_set0");
    const std::size_t chip = std::size_t{80} * 96 * 4;
    art.set_budget(4 * chip);
    // The board's chip in frame 0 is drawn every frame; a new chip joins it each frame.
    SDL_Texture* kept = nullptr;
    for (int f = 1; f < chips.frames; ++f) {
        art.upload_ready();
        const ArtTextures::Frame always = art.get("spr_chip_set0", 0);
        ASSERT_NE(always.texture, nullptr);
        if (!kept) kept = always.texture;
        EXPECT_EQ(always.texture, kept) << "a frame drawn every frame was released";
        ASSERT_NE(art.get("spr_chip_set0", f).texture, nullptr);
        EXPECT_LE(art.held(), 4 * chip);
    }
    // The first chips went long ago: drawn again, they are painted again, whole.
    art.upload_ready();
    const std::size_t before = art.held();
    const ArtTextures::Frame back = art.get("spr_chip_set0", 1);
    ASSERT_NE(back.texture, nullptr);
    EXPECT_EQ(back.w, 80);
    EXPECT_EQ(art.held(), before) << "one came back, one went";
    // A screen that draws more than the budget in one frame keeps all it draws.
    art.upload_ready();
    for (int f = 0; f < chips.frames; ++f) ASSERT_NE(art.get("spr_chip_set0", f).texture, nullptr);
    EXPECT_EQ(art.held(), chip * std::size_t(chips.frames));
    EXPECT_TRUE(log.take().empty());
}

TEST(ArtTextures, PrepareAheadPaintsInTheBackgroundWithinTheBudget) {
    Log log;
    OffscreenRenderer screen(art::catalogue(), log, 2);
    ArtTextures& art = screen.art();
    art.rasterise(1);
    art.upload_ready();
    ASSERT_TRUE(art.complete());
    const std::size_t chip = std::size_t{80} * 96 * 4;
    art.set_budget(3 * chip);
    // Five chips asked for, three fit: painted by the workers, with nothing on display
    // waiting for them, so the display is not drawn whole meanwhile.
    std::vector<std::pair<std::string, int>> wanted;
    for (int f = 0; f < 5; ++f) wanted.emplace_back("spr_chip_set2", f);
    ASSERT_TRUE(art.prepare(wanted));
    EXPECT_FALSE(art.busy());
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!art.complete() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        art.upload_ready();
    }
    EXPECT_EQ(art.held(), 3 * chip);
    // Drawn now, they are there; a fourth is painted when drawn, and one of the prepared,
    // drawn never, makes room for it.
    ASSERT_NE(art.get("spr_chip_set2", 0).texture, nullptr);
    ASSERT_NE(art.get("spr_chip_set2", 4).texture, nullptr);
    EXPECT_EQ(art.held(), 3 * chip);
    EXPECT_TRUE(log.take().empty());
}

}  // namespace
