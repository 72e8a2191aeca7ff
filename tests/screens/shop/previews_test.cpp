// The previews: lock marks at every scale, the power-up counts, the board previews in the
// equipped chip set, the gold board's twinkles (each star once in every round of nine)
// and the gold board's caption.
#include <set>

#include "art/catalogue.hpp"
#include "support/shop_fixture.hpp"

namespace {

class PreviewsTest : public ShopFixture {
protected:
    // Opens the shop with board `b` equipped in the unlock file.
    void equip_board(int b) {
        make_shop_runner();
        st().board_in_use = b;
        SaveFiles(rt().storage()).write_unlocks(st());
        rt().start("ShopScreen");
    }
    // The sprite draws of the last frame named `name`.
    std::vector<DrawCommand> drawn(std::string_view name) {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : runner->last_frame().commands())
            if (c.name == name) out.push_back(c);
        return out;
    }
};

TEST_F(PreviewsTest, ALockedLookIsLockedAtEveryScaleOfASlide) {
    open_shop(20);
    open_tab<ChipSetsTab>();
    swipe(400, 300);
    frames(3);  // four steps: chip set 1 is half way in, at x 480
    const auto locks = drawn("spr_shop_lock_chips");
    ASSERT_EQ(locks.size(), 8u) << "every set but the owned 0 and 9";
    const auto at = std::find_if(locks.begin(), locks.end(), [](const DrawCommand& c) { return c.x == 480; });
    ASSERT_NE(at, locks.end());
    EXPECT_EQ(at->how.xscale, 0.75);
    EXPECT_EQ(at->how.yscale, 0.75);
    EXPECT_EQ(at->how.alpha, 1);
}

TEST_F(PreviewsTest, APowerUpShowsItsCountAndFromAHundredOn99Plus) {
    open_shop(20);
    st().pu_freezer = 99;
    st().pu_popper = 100;
    open_tab<PowerUpsTab>();
    frames(1);
    std::vector<DrawCommand> texts;
    for (const DrawCommand& c : runner->last_frame().commands())
        if (c.type == DrawCommand::Type::Text && (c.name == "99" || c.name == "99+")) texts.push_back(c);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].name, "99");
    EXPECT_EQ(texts[0].x, 320 + 76);
    EXPECT_EQ(texts[0].y, 576 - 84);
    EXPECT_EQ(texts[0].size, shop::kTextSize);
    EXPECT_EQ(texts[1].name, "99+");  // the Popper, a neighbour at half size
    EXPECT_EQ(texts[1].x, 640 + 38);
    EXPECT_DOUBLE_EQ(texts[1].size, shop::kTextSize * 0.3);
    EXPECT_EQ(st().pu_popper, 100) << "only the display is shortened";
}

// A board is previewed with chips of the set the player has equipped, at the preview's
// own scale, and a change of set shows in the next frame.
TEST_F(PreviewsTest, BoardPreviewsShowTheEquippedChipSet) {
    make_shop_runner();
    shop::grant(st(), shop::Family::chip_sets, 4);
    shop::equip(st(), shop::Family::chip_sets, 4);
    SaveFiles(rt().storage()).write_unlocks(st());
    rt().start("ShopScreen");
    open_tab<BoardsTab>();
    frames(1);
    const art::ShopBoardChips sample = art::shop_board_chips();
    std::size_t previews = 0;
    const LookPreview* neighbour = nullptr;
    screen().each<LookPreview>([&](LookPreview& p) {
        ++previews;
        if (p.scale() < 1) neighbour = &p;
    });
    ASSERT_NE(neighbour, nullptr);
    const auto chips = drawn("spr_chip_set4");
    ASSERT_EQ(chips.size(), previews * sample.chips.size());
    EXPECT_TRUE(drawn("spr_chip_set0").empty());
    // The neighbour's first chip stands where the neighbour's picture has it, at its scale.
    const double s = neighbour->scale();
    const Vec2 at{neighbour->x + sample.chips[0].x * s, neighbour->y + sample.chips[0].y * s};
    EXPECT_EQ(std::count_if(chips.begin(), chips.end(), [&](const DrawCommand& c) {
                  return c.x == at.x && c.y == at.y && c.frame == sample.chips[0].level && c.how.xscale == sample.scale * s;
              }), 1);

    shop::equip(st(), shop::Family::chip_sets, 0);
    frames(1);
    EXPECT_TRUE(drawn("spr_chip_set4").empty());
    EXPECT_EQ(drawn("spr_chip_set0").size(), chips.size());
}

TEST_F(PreviewsTest, EveryGoldStarTwinklesOnceInEachRoundOfNine) {
    equip_board(8);
    open_tab<BoardsTab>();
    std::vector<Vec2> twinkles;
    std::set<std::int64_t> seen;
    for (int f = 0; f < 40 + 27 * 25 && twinkles.size() < 27; ++f) {
        frames(1);
        screen().each<StarTwinkle>([&](StarTwinkle& t) {
            if (!seen.insert(t.id().value).second) return;
            EXPECT_DOUBLE_EQ(t.xscale, 1.05) << "started at the preview's scale, grown once";
            twinkles.push_back({t.x, t.y});
        });
    }
    ASSERT_EQ(twinkles.size(), 27u);
    for (int round = 0; round < 3; ++round) {
        std::set<std::pair<double, double>> points;
        for (int k = 0; k < 9; ++k) {
            const Vec2 p = twinkles[round * 9 + k];
            points.insert({p.x, p.y});
            EXPECT_TRUE((p.x == 224 || p.x == 320 || p.x == 416) && (p.y == 480 || p.y == 576 || p.y == 672));
        }
        EXPECT_EQ(points.size(), 9u) << "round " << round;
    }
}

TEST_F(PreviewsTest, TheGoldBoardAsANeighbourTwinklesAtItsOwnScaleAndPlace) {
    equip_board(9);
    open_tab<BoardsTab>();
    frames_until([&] { return screen().exists<StarTwinkle>(); }, 300);
    const StarTwinkle& t = *screen().first<StarTwinkle>();
    EXPECT_DOUBLE_EQ(t.xscale, 0.55);
    EXPECT_TRUE((t.x == -48 || t.x == 0 || t.x == 48) && (t.y == 528 || t.y == 576 || t.y == 624)) << t.x << "," << t.y;
    EXPECT_EQ(drawn("spr_star").size(), 9u + 1u) << "the nine stars behind the board, and the twinkle";
}

TEST_F(PreviewsTest, TheGoldBoardsCaptionShowsWhileTheGoldBoardIsCentred) {
    equip_board(9);
    open_tab<BoardsTab>();
    frames(1);
    EXPECT_TRUE(drawn("spr_shop_board8_caption").empty());
    swipe(300, 400);
    frames(2);
    EXPECT_TRUE(drawn("spr_shop_board8_caption").empty()) << "not before the slide arrives";
    settle();
    frames(1);
    EXPECT_EQ(drawn("spr_shop_board8_caption").size(), 1u);
    swipe(300, 400);
    frames(2);
    EXPECT_EQ(drawn("spr_shop_board8_caption").size(), 1u) << "still while it slides away";
    settle();
    frames(1);
    EXPECT_TRUE(drawn("spr_shop_board8_caption").empty());
}

}  // namespace
