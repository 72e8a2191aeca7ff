// The catalogue: what each item's purchase reports, and when a family's collection is
// complete (the chip sets count the "UE" item in place of chip set 9).
#include <gtest/gtest.h>

#include "screens/shop/catalogue.hpp"

namespace {

using shop::Family;

// Checks the catalogue functions with plain values and a GameState built in each test, so no
// runner, screen or save file takes part. Purchase codes and prices are compared as constants.
// Ownership, equipping and power-up stocks are then changed through the shop functions and read
// back from the record's own fields, which ties the two together. The collection test starts from
// a full record and clears single flags to see which ones matter.
TEST(CatalogueTest, EveryItemBoughtForCoinsHasItsCodeAndTheAlwaysOwnedHaveNone) {
    struct Case {
        Family family;
        int index;
        std::optional<std::string> action;
    };
    // No code is expected for two kinds of index: boards 8 and 9 and chip set 9 exist but are not
    // bought for coins, while background 9 does not exist at all.
    const Case cases[] = {
        {Family::boards, 0, "B0"},     {Family::boards, 7, "B7"},     {Family::boards, 8, std::nullopt},
        {Family::boards, 9, std::nullopt}, {Family::chip_sets, 0, "C0"}, {Family::chip_sets, 8, "C8"},
        {Family::chip_sets, 9, std::nullopt}, {Family::backgrounds, 0, "BG0"}, {Family::backgrounds, 8, "BG8"},
        {Family::backgrounds, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.family)) + "/" + std::to_string(c.index));
        EXPECT_EQ(shop::purchase_action(c.family, c.index), c.action);
    }
    EXPECT_EQ(shop::info(Family::boards).category, "Boards");
    EXPECT_EQ(shop::info(Family::chip_sets).category, "Chips");
    EXPECT_EQ(shop::info(Family::backgrounds).category, "Backgrounds");
    EXPECT_EQ(shop::info(Family::boards).price, 15);
    EXPECT_EQ(shop::info(Family::chip_sets).price, 15);
    EXPECT_EQ(shop::info(Family::backgrounds).price, 10);
}

TEST(CatalogueTest, OwnEquipGrantAndUsesGoThroughTheRecord) {
    GameState s;
    s.u_b = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(shop::owned(s, Family::boards, 3), 0);
    shop::grant(s, Family::boards, 3);
    EXPECT_EQ(s.u_b[3], 1);
    shop::equip(s, Family::boards, 3);
    EXPECT_EQ(s.board_in_use, 3);
    EXPECT_EQ(shop::equipped(s, Family::boards), 3);
    shop::equip(s, Family::backgrounds, 9);  // no background 9: nothing changes
    shop::grant(s, Family::backgrounds, 9);
    EXPECT_EQ(s.bg_in_use, 0);
    EXPECT_EQ(shop::owned(s, Family::backgrounds, 9), 0);
    s.pu_popper = 98;
    // The bundle holds 5 uses, so 98 becomes 103; the stock is not held to two digits.
    shop::add_uses(s, shop::PowerUp::popper, shop::kBundleUses);
    EXPECT_EQ(s.pu_popper, 103);
    EXPECT_EQ(shop::uses(s, shop::PowerUp::popper), 103);
    EXPECT_EQ(s.pu_freezer + s.pu_booster, 0);
    s.pu_booster = 999'999'998;  // a stock never passes the cap the save files hold
    // Adding 5 to 999,999,998 would give 1,000,000,003, so only one of the five uses is counted.
    shop::add_uses(s, shop::PowerUp::booster, shop::kBundleUses);
    EXPECT_EQ(s.pu_booster, 999'999'999);
}

TEST(CatalogueTest, CollectionsNeedEveryItemAndTheChipSetsNeedTheUeItem) {
    GameState s;
    s.u_b.fill(1);
    s.u_bg.fill(1);
    s.u_c.fill(1);
    s.u_c[9] = 0;  // set 9 is not part of the test...
    s.u_UE = 1;
    EXPECT_TRUE(shop::collection_complete(s, Family::boards));
    EXPECT_TRUE(shop::collection_complete(s, Family::chip_sets));
    EXPECT_TRUE(shop::collection_complete(s, Family::backgrounds));
    s.u_UE = 0;  // ...the UE item stands for it
    EXPECT_FALSE(shop::collection_complete(s, Family::chip_sets));
    // Board 9 has no purchase code but still counts towards its collection.
    s.u_b[9] = 0;
    s.u_bg[8] = 0;
    EXPECT_FALSE(shop::collection_complete(s, Family::boards));
    EXPECT_FALSE(shop::collection_complete(s, Family::backgrounds));
}

}  // namespace
