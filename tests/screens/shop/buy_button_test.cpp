// The buy button: buying each family's looks and the power-up bundles with coins,
// equipping what is owned, the short-of-coins ways to free coins, what is saved (byte for
// byte), what is reported, and the new look in a game resumed after the shop.
#include "build_settings.hpp"
#include "core/chip.hpp"
#include "core/coin_counter.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/theme.hpp"
#include "support/shop_fixture.hpp"
#include "support/small_disk.hpp"

#include <unistd.h>

namespace {

// The unlock file after a fresh start, then one write of the record in the shop:
// `owned` lists the flags that are the encoded 1 besides those every player has.
std::string unlock_file(const std::vector<std::string>& owned, int biu, int ciu, int bgiu,
                        const std::string& puf = "MA==", const std::string& pup = "MA==") {
    // The result is compared with the file byte for byte, so the order of the keys and the line
    // ends count as much as the values.
    std::string out = "[u]\n";
    auto flag = [&](const std::string& key, bool start) {
        const bool on = start || std::find(owned.begin(), owned.end(), key) != owned.end();
        out += key + "=" + (on ? "MQ==" : "MA==") + "\n";
    };
    // Boards 0, 8 and 9 are owned from the start, as are chip sets 0 and 9 below, but only
    // background 0.
    for (int k = 0; k < 10; ++k) flag("b" + std::to_string(k), k == 0 || k >= 8);
    for (int k = 0; k < 10; ++k) flag("c" + std::to_string(k), k == 0 || k == 9);
    // Only `puf` and `pup` can be set by a test; `pub` keeps its starting value in every expected
    // file.
    out += "puf=" + puf + "\npup=" + pup + "\npub=MA==\n";
    for (int k = 0; k < 9; ++k) flag("bg" + std::to_string(k), k == 0);
    out += "UE=MQ==\n";
    // The looks in use are written as plain numbers, unlike the encoded flags above.
    out += "biu=" + std::to_string(biu) + "\nciu=" + std::to_string(ciu) + "\nbgiu=" + std::to_string(bgiu) + "\n";
    return out;
}

class BuyButtonTest : public ShopFixture {
protected:
    // Opens the tab of `family` with `stars` coins and swipes on to item `index`.
    void browse(shop::Family family, int index, std::int64_t stars) {
        open_shop(stars);
        switch (family) {
            case shop::Family::chip_sets: open_tab<ChipSetsTab>(); break;
            case shop::Family::boards: open_tab<BoardsTab>(); break;
            case shop::Family::backgrounds: open_tab<BackgroundsTab>(); break;
        }
        // A tab opens on item 0, so `index` swipes reach item `index`. Each must settle before the
        // next one starts.
        for (int k = 0; k < index; ++k) {
            swipe(400, 300);
            settle();
        }
        services();  // what the opening reported is not under test
    }
    // Purchases outlive a test case in these files. Removing them lets the next shop start with
    // nothing bought, and shows whether a later press writes them again.
    void forget_files() {
        std::filesystem::remove(data_dir / "cu.ini");
        std::filesystem::remove(data_dir / "tallyscore.ini");
    }
};

TEST_F(BuyButtonTest, BuyingALookPaysForItEquipsItFlashesAndReportsIt) {
    struct Case {
        shop::Family family;
        const char* key;
        std::int64_t left;
        const char* coins;
        const char* category;
        const char* action;
        int biu, ciu, bgiu;
        const char* flash;
    };
    // Each case starts with 40 coins: chip sets and boards cost 15 and leave 25, backgrounds cost
    // 10 and leave 30. `coins` is the same remainder as the file stores it. Backgrounds also have
    // a flash of their own.
    const Case cases[] = {
        {shop::Family::chip_sets, "c3", 25, "MjU=", "Chips", "C3", 0, 3, 0, "spr_shop_flash_goods"},
        {shop::Family::boards, "b3", 25, "MjU=", "Boards", "B3", 3, 0, 0, "spr_shop_flash_goods"},
        {shop::Family::backgrounds, "bg3", 30, "MzA=", "Backgrounds", "BG3", 0, 0, 3, "spr_shop_flash_background"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Without this the look bought in the case before would still be owned, and the unlock
        // file would list two.
        forget_files();
        browse(c.family, 3, 40);
        EXPECT_EQ(buy_button()->face, BuyButton::buy);
        press_buy();
        EXPECT_EQ(st().stars, c.left);
        EXPECT_EQ(shop::owned(st(), c.family, 3), 1);
        EXPECT_EQ(shop::equipped(st(), c.family), 3);
        EXPECT_EQ(buy_button()->face, BuyButton::equipped);
        ASSERT_TRUE(screen().exists<BuyFlash>());
        EXPECT_EQ(screen().first<BuyFlash>()->sprite, c.flash);
        EXPECT_EQ(file("cu.ini"), unlock_file({c.key}, c.biu, c.ciu, c.bgiu));
        EXPECT_EQ(file("tallyscore.ini"), std::string("[stars]\nammount=") + c.coins + "\n");
        // Read once and kept, since reading empties the record and both checks need the same
        // purchase.
        const nlohmann::json reported = services();
        EXPECT_EQ(reported["analytics"], nlohmann::json::array({{{"category", c.category}, {"action", c.action}}}));
        EXPECT_TRUE(reported["achievements"].empty());
        frames(10);  // the frame of the release and ten more
        EXPECT_TRUE(screen().exists<BuyFlash>());
        frames(1);
        EXPECT_FALSE(screen().exists<BuyFlash>()) << "the flash fades in 12 frames";
    }
    // The background shows in the shop at once.
    EXPECT_TRUE(screen().picture_visible[2]);
}

TEST_F(BuyButtonTest, ExactlyThePriceIsEnoughAndOneCoinLessIsNot) {
    // A chip set costs 15, so 15 coins leave 0, while 14 in the second half must stay 14 with
    // nothing unlocked or equipped.
    browse(shop::Family::chip_sets, 1, 15);
    press_buy();
    EXPECT_EQ(st().stars, 0);
    EXPECT_EQ(st().u_c[1], 1);

    forget_files();
    browse(shop::Family::chip_sets, 1, 14);
    press_buy();
    EXPECT_EQ(st().stars, 14);
    EXPECT_EQ(st().u_c[1], 0);
    EXPECT_EQ(st().chips_in_use, 0);
}

TEST_F(BuyButtonTest, ShortOfCoinsNothingIsTakenAndThePlayerIsOfferedFreeCoins) {
    // No video may be shown now: the offers tab, without the carousel or the button.
    browse(shop::Family::backgrounds, 3, 9);
    // A background costs 10, so 9 coins are one short. The press changes the tab instead of the
    // record.
    press_buy();
    EXPECT_EQ(st().stars, 9);
    EXPECT_EQ(st().u_bg[3], 0);
    EXPECT_EQ(st().bg_in_use, 0);
    EXPECT_EQ(shop().screen_tab, shop::kOffers);
    EXPECT_EQ(buy_button(), nullptr);
    EXPECT_EQ(screen().count<ShopPreview>(), 0);
    EXPECT_FALSE(screen().picture_visible[2]) << "the equipped background stays";
    EXPECT_EQ(screen().background, (Rgb{255, 255, 255}));
    // The files must agree with the record: only the starting flags, and all nine coins still
    // there.
    EXPECT_EQ(file("cu.ini"), unlock_file({}, 0, 0, 0));
    EXPECT_EQ(file("tallyscore.ini"), "[stars]\nammount=OQ==\n");
    EXPECT_FALSE(screen().exists<BuyFlash>());
    EXPECT_TRUE(services()["analytics"].empty());

    // A video may be shown: its offer opens, and the tab stays as it was.
    video->video_ready = true;
    browse(shop::Family::boards, 2, 9);
    press_buy();
    EXPECT_EQ(video->popups, 1);
    EXPECT_EQ(st().stars, 9);
    EXPECT_EQ(shop().screen_tab, shop::kBoardsTab);
    EXPECT_EQ(shop().board, 2);
    ASSERT_NE(buy_button(), nullptr);
    EXPECT_EQ(buy_button()->face, BuyButton::buy);
}

TEST_F(BuyButtonTest, EquippingAnOwnedLookWritesItsCodeWithNoFlashAndNoEvent) {
    make_shop_runner();
    // Board 2 is made owned directly and saved, without a purchase that would report an event of
    // its own.
    st().u_b[2] = 1;
    SaveFiles(rt().storage()).write_unlocks(st());
    // Fewer coins than the 15 a board costs, so the press can only succeed if equipping is free.
    st().stars = 7;
    rt().start("ShopScreen");
    open_tab<BoardsTab>();
    swipe(400, 300);
    settle();
    swipe(400, 300);
    settle();
    services();
    ASSERT_EQ(buy_button()->face, BuyButton::equip);
    press_buy();
    EXPECT_EQ(st().board_in_use, 2);
    EXPECT_EQ(st().stars, 7);
    EXPECT_EQ(buy_button()->face, BuyButton::equipped);
    EXPECT_FALSE(screen().exists<BuyFlash>());
    EXPECT_EQ(file("cu.ini"), unlock_file({"b2"}, 2, 0, 0));
    EXPECT_EQ(file("tallyscore.ini"), "[stars]\nammount=Nw==\n");
    EXPECT_TRUE(services()["analytics"].empty());

    // Pressed again, on the equipped board: nothing at all.
    forget_files();
    // With both files gone, a press that saved anything would bring them back. This shows that an
    // equipped look is left alone, not merely saved again unchanged.
    press_buy();
    EXPECT_FALSE(std::filesystem::exists(data_dir / "cu.ini"));
    EXPECT_FALSE(std::filesystem::exists(data_dir / "tallyscore.ini"));
    EXPECT_TRUE(services()["achievements"].empty());
}

// A buy is one step. When the record of what was bought cannot be written (a folder in
// its place, a file the game may not read, a full disk), the coins stay, the shop says so
// in plain words, the player hears once that progress cannot be saved, and neither the
// record in play nor the files change. The game still plays: only the buy is refused.
TEST_F(BuyButtonTest, ABuyWhoseRecordCannotBeSavedTakesNoCoins) {
    SmallDisk disk;
    const auto home = data_dir;
    struct Case {
        const char* what;
        std::function<void()> before_start, after_start;
    };
    const std::vector<Case> cases = {
        {"a folder in place of cu.ini", [&] { std::filesystem::create_directories(data_dir / "cu.ini"); }, [] {}},
        {"cu.ini of mode 000",
         [&] {
             std::ofstream(data_dir / "cu.ini") << "[u]\nb0=MQ==\n";
             std::filesystem::permissions(data_dir / "cu.ini", std::filesystem::perms::none);
         },
         [] {}},
        {"a full disk", [] {},
         [&] {
             if (disk.mounted()) disk.fill();
             else dynamic_cast<FileStorage&>(rt().storage()).set_fault(FileStorage::Fault::disk_full);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "cu.ini of mode 000" && ::geteuid() == 0) continue;  // root reads it anyway
        runner.reset();
        data_dir = std::string(c.what) == "a full disk" && disk.mounted() ? disk.dir() / "data" : home / "case";
        std::filesystem::create_directories(data_dir);
        std::ofstream(data_dir / "tallyscore.ini") << "[stars]\nammount=MTAw\n";  // 100 coins
        c.before_start();
        open_shop(100);
        c.after_start();
        const std::string unlocks_at_start = std::filesystem::is_regular_file(data_dir / "cu.ini") ? file("cu.ini") : "";
        open_tab<ChipSetsTab>();
        swipe(400, 300);
        settle();
        // The storage may have told the player at start-up already, when its first save failed.
        nlohmann::json told = services()["messages"];
        press_buy();
        EXPECT_EQ(st().stars, 100);
        EXPECT_EQ(st().u_c[1], 0);
        EXPECT_EQ(st().chips_in_use, 0);
        EXPECT_EQ(buy_button()->face, BuyButton::buy);
        EXPECT_FALSE(screen().exists<BuyFlash>());
        const nlohmann::json after = services();
        EXPECT_TRUE(after["analytics"].empty()) << "nothing was bought";
        for (const nlohmann::json& m : after["messages"]) told.push_back(m);
        ASSERT_EQ(told.size(), 2u) << told;
        EXPECT_NE(told[0]["text"].get<std::string>().find("cannot save your progress"), std::string::npos);
        EXPECT_EQ(told[1]["text"], kBuyNotSaved);

        // A board, a background and a bundle of power-ups: the same, and told of the disk
        // no more.
        open_tab<BoardsTab>();
        swipe(400, 300);
        settle();
        press_buy();
        open_tab<BackgroundsTab>();
        swipe(400, 300);
        settle();
        press_buy();
        open_tab<PowerUpsTab>();
        settle();
        press_buy();
        EXPECT_EQ(st().stars, 100);
        EXPECT_EQ(st().u_b[1] + st().u_bg[1] + st().pu_freezer, 0);
        EXPECT_EQ(st().board_in_use + st().bg_in_use, 0);
        const nlohmann::json refused = nlohmann::json::array({{{"text", kBuyNotSaved}}});
        EXPECT_EQ(services()["messages"], (nlohmann::json{refused[0], refused[0], refused[0]}))
            << "the player is told of the disk once a run";

        if (disk.mounted()) disk.free();
        EXPECT_EQ(file("tallyscore.ini"), "[stars]\nammount=MTAw\n");
        if (!unlocks_at_start.empty()) {
            EXPECT_EQ(file("cu.ini"), unlocks_at_start);
        }
        runner.reset();
        std::filesystem::permissions(data_dir, std::filesystem::perms::all);
        std::filesystem::remove_all(data_dir);
    }
    data_dir = home;
}

TEST_F(BuyButtonTest, FiveUsesOfAPowerUpCostTenCoins) {
    open_shop(100);
    open_tab<PowerUpsTab>();
    // Power-ups are browsed like the looks, one swipe to the next item.
    swipe(400, 300);  // the Popper
    settle();
    services();
    press_buy();
    EXPECT_EQ(st().stars, 90);
    EXPECT_EQ(st().pu_popper, 5);
    EXPECT_EQ(st().pu_freezer + st().pu_booster, 0);
    EXPECT_EQ(buy_button()->face, BuyButton::equipped) << "the power-up button keeps its state";
    EXPECT_FALSE(screen().exists<BuyFlash>());
    // The five uses appear under `pup`, the last argument; the ownership flags and the looks in
    // use stay as at the start.
    EXPECT_EQ(file("cu.ini"), unlock_file({}, 0, 0, 0, "MA==", "NQ=="));
    EXPECT_EQ(file("tallyscore.ini"), "[stars]\nammount=OTA=\n");
    EXPECT_EQ(services()["analytics"], nlohmann::json::array({{{"category", "Powerups"}, {"action", "Popper"}}}));

    // Enough for exactly 19 more bundles at 10 coins each: 5 uses and 19 times 5 make 100, with 0
    // coins left. The press after that can't be paid, so it adds nothing and leads to the offers.
    st().stars = 190;
    for (int k = 0; k < 19; ++k) press_buy();
    EXPECT_EQ(st().pu_popper, 100) << "no upper bound";
    EXPECT_EQ(st().stars, 0);
    press_buy();
    EXPECT_EQ(st().pu_popper, 100);
    EXPECT_EQ(shop().screen_tab, shop::kOffers);
}

TEST_F(BuyButtonTest, TheLastMissingItemOfAFamilyGivesItsCollectionAchievement) {
    struct Case {
        shop::Family family;
        int last;
        const char* achievement;
    };
    // The last item is the highest one not owned from the start: 7 for boards, as 8 and 9 are
    // given, and 8 for chip sets, as 9 is given. Backgrounds end at 8.
    const Case cases[] = {
        {shop::Family::boards, 7, settings::kAchAllBoards},
        {shop::Family::chip_sets, 8, settings::kAchAllChips},
        {shop::Family::backgrounds, 8, settings::kAchAllBackgrounds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achievement);
        forget_files();
        make_shop_runner();
        // Item 0 is owned anyway, so granting starts at 1 and leaves just the one item to buy.
        for (int k = 1; k < shop::info(c.family).count; ++k)
            if (k != c.last) shop::grant(st(), c.family, k);
        // Saved before `browse` opens its shop, so that the granted items are owned there too.
        SaveFiles(rt().storage()).write_unlocks(st());
        browse(c.family, c.last, 50);
        press_buy();
        EXPECT_EQ(services()["achievements"], nlohmann::json::array({{{"id", c.achievement}, {"percent", 100}}}));
        // While the client is away nothing is posted; back again, every use reposts it.
        runner->game_services().is_available = false;
        // The swipe the other way goes back one item. That one is owned, so the press equips it, a
        // use that would post the achievement if the client were there.
        swipe(300, 400);
        settle();
        press_buy();  // equips the item before
        EXPECT_TRUE(services()["achievements"].empty());
        runner->game_services().is_available = true;
        swipe(400, 300);
        settle();
        press_buy();  // equips the last one again
        // The family was complete long before this press: the post follows from owning everything,
        // not from the purchase that completed it.
        EXPECT_EQ(services()["achievements"].size(), 1u);
    }
}

TEST_F(BuyButtonTest, ALookBoughtFromAGameShowsWhenTheGameResumes) {
    start_game(1);
    st().stars = 40;
    const ObjectId game_board = board().id();
    // The coin counter opens the shop from within the game, which is kept meanwhile; the same
    // board id after the back arrow proves it was not rebuilt.
    tap_on<CoinCounter>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    open_tab<ChipSetsTab>();
    swipe(400, 300);
    settle();
    press_buy();
    open_tab<BackgroundsTab>();
    swipe(400, 300);
    settle();
    press_buy();
    // 40 coins less 15 for the chip set and 10 for the background.
    EXPECT_EQ(st().stars, 15);
    tap_on<BackButton>();
    ASSERT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), game_board);
    // These chips were made before the purchase, so the resumed game must give the new look to
    // chips already on the board, not only to new ones.
    screen().each<Chip>([](Chip& c) { EXPECT_EQ(c.sprite, "spr_chip_set1"); });
    EXPECT_EQ(screen().background, (Rgb{37, 37, 37}));
    // Both purchases are in the one file: each press writes the whole record, so the second keeps
    // what the first unlocked.
    EXPECT_EQ(file("cu.ini"), unlock_file({"c1", "bg1"}, 0, 1, 1));
    EXPECT_EQ(file("tallyscore.ini"), "[stars]\nammount=MTU=\n");
}

}  // namespace
