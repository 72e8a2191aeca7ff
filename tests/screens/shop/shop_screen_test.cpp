// The shop screen: what a visit opens on, the tabs and what each lays out, the swipe
// rules of the carousels, and the way in from every opener and back out to it.
#include <algorithm>
#include <filesystem>
#include <set>

#include "assist/power_up_buttons.hpp"
#include "core/coin_counter.hpp"
#include "kit/corner_buttons.hpp"
#include "kit/theme.hpp"
#include "screens/options/options.hpp"
#include "screens/title/title_screen.hpp"
#include "support/shop_fixture.hpp"

namespace {

// Adds nothing to ShopFixture but a name to group these tests under. The tests work the shop from
// outside, with touches, keys and counted frames, then read the shared shop state, the objects on
// the screen or the drawn commands. What a visit should find is set up in the game state or the
// unlock file first.
class ShopScreenTest : public ShopFixture {};

TEST_F(ShopScreenTest, AVisitOpensOnTheOffersTabAndReadsTheUnlockFileAgain) {
    make_shop_runner();
    // With coins in hand the visit doesn't open the video offer, which the popup count at the end
    // relies on.
    st().stars = 5;
    st().bg_in_use = 5;
    // Meanwhile the file says chip set 7 is owned (an old plain flag) and takes the gold
    // board away, which no file can.
    std::filesystem::create_directories(data_dir);
    // The stream is a temporary, so it is closed and the text is on disk before the shop starts
    // and reads it. Its directory has to exist first, because a file stream doesn't create one.
    std::ofstream(data_dir / "cu.ini") << "[u]\nc7=1\nb8=MA==\nbgiu=5\n";
    rt().start("ShopScreen");
    const nlohmann::json calls = services();
    EXPECT_EQ(shop().screen_tab, shop::kOffers);
    EXPECT_EQ(shop().price, 1);
    EXPECT_TRUE(screen().exists<OffersTip>());
    EXPECT_TRUE(screen().exists<GradientBackground>()) << "the equipped background";
    EXPECT_EQ(st().u_c[7], 1);
    EXPECT_EQ(st().u_b[8], 1);
    // The flag went in as c7=1 and is found in another form, so the visit also writes the file
    // back after reading it. The same holds for b8, whose ownership is restored in the file as
    // well as in memory.
    EXPECT_NE(file("cu.ini").find("c7=MQ=="), std::string::npos);
    EXPECT_NE(file("cu.ini").find("b8=MQ=="), std::string::npos);
    EXPECT_EQ(calls["analytics"], nlohmann::json::parse(R"([{"screen": "shop"}])"));
    EXPECT_EQ(video->popups, 0);
}

TEST_F(ShopScreenTest, TheVideoOfferOpensOnEntryOnlyWithNoCoins) {
    open_shop(1);
    EXPECT_EQ(video->popups, 0);
    open_shop(0);
    // The first visit left the count at 0, so this one popup comes from the visit without coins.
    EXPECT_EQ(video->popups, 1);
}

TEST_F(ShopScreenTest, EachGoodsTabCentresTheEquippedItemAndShowsItEquipped) {
    make_shop_runner();
    st().board_in_use = 9;
    st().chips_in_use = 9;
    // Starting the shop reads the unlock file again, so the equipped items have to be in the file
    // and not just in memory.
    SaveFiles(rt().storage()).write_unlocks(st());
    rt().start("ShopScreen");
    struct Case {
        std::function<void()> open;
        int tab, count, centred, price;
    };
    // Item 9 is the last of ten, which puts a whole row to the left of the centre. The other two
    // tabs centre item 0 and so lay their row out to the right.
    const Case cases[] = {
        {[this] { open_tab<BoardsTab>(); }, shop::kBoardsTab, 10, 9, 15},
        {[this] { open_tab<ChipSetsTab>(); }, shop::kChipSetsTab, 10, 9, 15},
        {[this] { open_tab<BackgroundsTab>(); }, shop::kBackgroundsTab, 9, 0, 10},
        {[this] { open_tab<PowerUpsTab>(); }, shop::kPowerUpsTab, 3, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        c.open();
        EXPECT_EQ(shop().screen_tab, c.tab);
        EXPECT_EQ(shop().index(c.tab), c.centred);
        EXPECT_EQ(shop().price, c.price);
        EXPECT_EQ(screen().count<ShopPreview>(), c.count);
        int k = 0;
        screen().each<ShopPreview>([&](ShopPreview& p) {
            // Items stand 320 apart with the centred one at 320. With item 9 centred, item 8 is at
            // 0 and item 0 at -2560. The check counts on the previews being visited in item order.
            EXPECT_EQ(p.x, 320 + 320 * (k - c.centred)) << k;
            EXPECT_EQ(p.y, 576);
            EXPECT_EQ(p.scale(), k == c.centred ? 1 : 0.5) << k;
            ++k;
        });
        ASSERT_NE(buy_button(), nullptr);
        EXPECT_EQ(buy_button()->face, BuyButton::equipped);
        EXPECT_FALSE(screen().exists<OffersTip>());
    }
    EXPECT_TRUE(screen().exists<PowerUpCaption>());
    EXPECT_FALSE(screen().exists<Board8Caption>());
    open_tab<OffersTab>();
    EXPECT_EQ(screen().count<ShopPreview>(), 0);
    EXPECT_EQ(buy_button(), nullptr);
    EXPECT_EQ(screen().count<OffersTip>(), 1);
}

// Both limits of the band are exclusive: y 350 and 900 start nothing, 351 and 899 do. The distance
// is exclusive too: 400 to 350 is exactly fifty and is ignored, 400 to 349 is enough. A leftward
// swipe gives -320 and brings in the next item, a rightward one gives +320.
TEST_F(ShopScreenTest, ASwipeStartsInsideTheBandOnceTheTouchHasTravelledMoreThanFifty) {
    struct Case {
        double y, from, to;
        double move;  // the slide it starts
    };
    const Case cases[] = {
        {350, 400, 300, 0}, {351, 400, 300, -320}, {899, 400, 300, -320}, {900, 400, 300, 0},
        {576, 400, 350, 0}, {576, 400, 349, -320}, {576, 300, 350, 0},    {576, 300, 351, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.from) + "->" + std::to_string(c.to));
        open_shop(20);
        // A set in the middle of the row has a neighbour on both sides. From set 0 the rightward
        // swipes would be dropped for want of an item, and the case would say nothing about
        // distance.
        st().chips_in_use = 4;
        open_tab<ChipSetsTab>();
        rt().input(TouchBegan{{c.from, c.y}});
        // The press gets a frame of its own, so that the movement is measured from a touch the
        // shop has already seen.
        frames(1);
        rt().input(TouchMoved{{c.to, c.y}});
        frames(1);
        EXPECT_EQ(shop().move, c.move) << "counted before the finger is lifted";
    }
}

TEST_F(ShopScreenTest, ASlideTakesEightFramesAndRecomputesTheButtonForTheNewItem) {
    open_shop(20);
    // Sets 0 and 1 are now owned and set 2 is not, so the slides below bring up all three faces of
    // the button: equipped, equip and buy.
    st().u_c[1] = 1;
    open_tab<ChipSetsTab>();  // set 0 centred and equipped
    rt().input(TouchBegan{{400, 576}});
    frames(1);
    rt().input(TouchMoved{{300, 576}});
    frames(1);  // the swipe: the slide starts in the next frame
    ASSERT_EQ(shop().move, -320);
    rt().input(TouchMoved{{100, 576}});  // the same touch goes on: no second swipe
    std::vector<double> scales;
    for (int f = 0; f < 8; ++f) {
        frames(1);
        // The first preview is chip set 0, which is leaving the centre. It shrinks from 1 to 0.5
        // over eight frames, 0.0625 a frame, so the first value is 0.9375. These fractions are
        // exact in binary, which is why the list can be compared with plain equality.
        scales.push_back(screen().first<ShopPreview>()->scale());
    }
    EXPECT_EQ(shop().move, 0);
    EXPECT_EQ(shop().chips, 1);
    EXPECT_EQ(scales, (std::vector<double>{0.9375, 0.875, 0.8125, 0.75, 0.6875, 0.625, 0.5625, 0.5}));
    EXPECT_EQ(centred()->kind(), "ChipSetPreview1");
    EXPECT_EQ(centred()->scale(), 1);
    EXPECT_EQ(buy_button()->face, BuyButton::equip) << "owned, not equipped";
    // The finger is still down and has moved 200 further since the swipe. These extra frames give
    // a second slide the chance to start if the touch were wrongly counted again.
    frames(5);
    EXPECT_EQ(shop().chips, 1) << "one touch, one swipe";

    // Lifting the finger ends the touch that has already made its swipe, so the next swipe begins
    // with a fresh press.
    rt().input(TouchEnded{{100, 576}});
    frames(1);
    swipe(300, 400);  // back to set 0
    settle();
    EXPECT_EQ(buy_button()->face, BuyButton::equipped);
    swipe(400, 300);
    settle();
    swipe(400, 300);
    settle();
    EXPECT_EQ(shop().chips, 2);
    EXPECT_EQ(buy_button()->face, BuyButton::buy) << "not owned";
}

TEST_F(ShopScreenTest, SwipesPastTheEndsOnTheOffersTabOrDuringASlideAreDropped) {
    open_shop(20);
    swipe(400, 300);  // on the offers tab
    EXPECT_EQ(shop().move, 0);
    open_tab<ChipSetsTab>();  // chip set 0
    // If the swipe on the offers tab had been remembered, it would start a slide here, because
    // chip set 0 does have a neighbour on that side.
    frames(3);
    EXPECT_EQ(shop().move, 0) << "the dropped swipe left nothing pending";
    swipe(300, 400);  // before the first chip set
    EXPECT_EQ(shop().move, 0);
    swipe(400, 300);
    ASSERT_NE(shop().move, 0);
    swipe(400, 300);  // a press while sliding is not watched
    settle();
    // One slide was carried out and not two, which would have ended on set 2.
    EXPECT_EQ(shop().chips, 1);

    // Backgrounds are numbered 0 to 8, so equipping 8 makes the tab open on the last one, with
    // nothing further to slide to.
    st().bg_in_use = 8;
    st().u_bg[8] = 1;
    open_tab<BackgroundsTab>();
    swipe(400, 300);  // past the last background
    EXPECT_EQ(shop().move, 0);
    EXPECT_EQ(shop().bg, 8);
}

TEST_F(ShopScreenTest, ATabChangeInTheMiddleOfASlideCancelsIt) {
    open_shop(20);
    st().board_in_use = 3;
    st().u_b[3] = 1;
    open_tab<BoardsTab>();
    swipe(400, 300);
    frames(2);  // a few steps into the slide
    ASSERT_NE(shop().move, 0);
    open_tab<ChipSetsTab>();
    // Ten frames are more than the eight a slide takes. A slide carried over from the boards would
    // have finished by now and left chip set 1 in the centre.
    frames(10);
    EXPECT_EQ(shop().move, 0);
    EXPECT_EQ(shop().chips, 0);
    EXPECT_EQ(centred()->kind(), "ChipSetPreview0");
    EXPECT_EQ(centred()->scale(), 1);
    EXPECT_EQ(buy_button()->face, BuyButton::equipped);

    // Back to the boards: the equipped board again, at rest.
    swipe(400, 300);
    frames(3);
    open_tab<BoardsTab>();
    frames(10);
    // The board is taken from what is equipped, so the cancelled slide towards board 4 leaves no
    // trace.
    EXPECT_EQ(shop().board, 3);
    EXPECT_EQ(centred()->kind(), "BoardPreview3");
}

// The power-ups tab has no equipped item to return to and keeps its index between openings. The
// boards tab sets its index from the equipped board each time it opens, so browsing to board 1 is
// forgotten.
TEST_F(ShopScreenTest, ThePowerUpsTabKeepsItsPlaceWhileTheBoardsTabReturnsToTheEquippedBoard) {
    open_shop(20);
    open_tab<PowerUpsTab>();
    swipe(400, 300);
    settle();
    EXPECT_EQ(screen().first<PowerUpCaption>()->frame, 1);
    open_tab<BoardsTab>();
    swipe(400, 300);
    settle();
    EXPECT_EQ(shop().board, 1);
    open_tab<PowerUpsTab>();
    EXPECT_EQ(shop().pu, 1);
    EXPECT_EQ(centred()->kind(), "PopperPreview");
    EXPECT_EQ(screen().first<PowerUpCaption>()->frame, 1);
    open_tab<BoardsTab>();
    EXPECT_EQ(shop().board, 0);
}

TEST_F(ShopScreenTest, TheVideoPopupHoldsTheSwipesTheTabsAndTheBackArrow) {
    open_shop(0);
    // The flag is set by hand, so the test decides exactly when the popup is open. Each hold is
    // tried with it set, and the tab and the arrow are tried again with it cleared, to show that
    // the popup was what held them.
    video->popup_open = true;
    tap_on<BoardsTab>();
    EXPECT_EQ(shop().screen_tab, shop::kOffers);
    tap_on<BackButton>();
    rt().input(KeyPressed{"Escape"});
    frames(1);
    EXPECT_EQ(screen().kind(), "ShopScreen");
    video->popup_open = false;
    open_tab<BoardsTab>();
    video->popup_open = true;
    swipe(400, 300);
    EXPECT_EQ(shop().move, 0);
    video->popup_open = false;
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "TitleScreen");
}

// An empty Booster opens the shop on the Booster, and Return there buys Boosters.
TEST_F(ShopScreenTest, TheEmptyStockRedirectOpensThePowerUpsTabOnThePressedPowerUp) {
    start_game(1);
    st().pu_booster = 0;
    const Vec2 at = centre_of<BoosterButton>();
    tap(at.x, at.y);
    ASSERT_EQ(screen().kind(), "ShopScreen");
    frames(2);
    EXPECT_EQ(shop().screen_tab, shop::kPowerUpsTab);
    EXPECT_EQ(centred()->kind(), "BoosterPreview");
    // The coins are given after the shop has opened, so the purchase is paid from the current
    // state and not from what was there on entry.
    st().stars = 20;
    rt().input(KeyPressed{"Return"});
    frames(1);
    EXPECT_EQ(st().pu_booster, 5);
    // The Freezer is the tab's item 0. Its count staying at 0 shows that Return bought the centred
    // power-up and not the first one.
    EXPECT_EQ(st().pu_freezer, 0);
}

// Each opener sets where back leads; the shop's back arrow goes there.
TEST_F(ShopScreenTest, TheShopOpensFromEveryOpenerAndItsBackArrowReturnsThere) {
    // The legs depend on their order: each begins on the screen the one before it returned to.
    launch();
    run_until_screen("TitleScreen");
    tap_on<TitleShopButton>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "TitleScreen");

    tap_on<OptionsButton>();
    tap_on<ShopOption>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    tap_on<BackButton>();
    EXPECT_EQ(screen().kind(), "TitleOptionsScreen");

    start_game(1);
    // The id is kept from before the visit, since a newly started game would also be a GameScreen
    // but would have another board object.
    const ObjectId game_board = board().id();
    tap_on<CoinCounter>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    tap_on<BackButton>();
    ASSERT_EQ(screen().kind(), "GameScreen");
    EXPECT_EQ(board().id(), game_board) << "the same game, resumed";

    tap_on<OptionsButton>();
    tap_on<ShopOption>();
    tap_on<BackButton>();
    // Opened from a game, the options are a different screen from the title's, and the shop has to
    // lead back to the right one of the two.
    EXPECT_EQ(screen().kind(), "OptionsScreen");
}

}  // namespace

namespace {

TEST_F(ShopScreenTest, TheHeaderAndTheCoinsHangAtTheEdgesOfAWiderDisplay) {
    make_shop_runner();
    // The display is changed before the shop starts, so the screen is laid out for it from the
    // beginning. The extra width puts the view's left edge below 0.
    runner->device().display = {768, 1024};  // 3:4, wider than the shop
    rt().start("ShopScreen");
    frames(1);
    const View& v = screen().view;
    ASSERT_LT(v.x, 0);
    EXPECT_EQ(screen().first<ShopHeader>()->x, v.x);
    EXPECT_EQ(screen().first<ShopCoinCounter>()->x + shop::kCoinCounterW, v.x + v.w);
    // The arrow's x is its centre, hence the half button. The header is placed by its left edge
    // and the counter is checked by its right one.
    EXPECT_EQ(screen().first<BackButton>()->x, v.x + corner::kInset + corner::kButton / 2);
}

// Every look is named under its preview, and the page dots count the tab's items with
// the centred one full; a tap on a neighbour peeking in at an edge slides to it, a tap in
// the middle does not.
TEST_F(ShopScreenTest, LooksAreNamedAndDottedAndATapOnAPeekingNeighbourSlidesToIt) {
    for (shop::Family f : shop::kFamilies) {
        std::set<std::string_view> names;
        // A set drops duplicates, so its size equals the count only if no two looks of the family
        // share a name.
        for (int k = 0; k < shop::info(f).count; ++k) names.insert(shop::look_name(f, k));
        EXPECT_EQ(names.size(), static_cast<std::size_t>(shop::info(f).count)) << "one name each";
        EXPECT_FALSE(names.contains("")) << "no look without a name";
    }
    open_shop(50);
    open_tab<ChipSetsTab>();
    auto drawn = [&] {
        std::vector<std::string> texts;
        std::vector<double> dots;  // the dots' scales, left to right
        for (const DrawCommand& d : runner->last_frame().commands()) {
            // Names and dots are picked out by the height they are drawn at, because the same
            // kinds of draw may occur elsewhere on the screen.
            if (d.type == DrawCommand::Type::Text && d.y == shop::kCarouselY + shop::kNameDy) texts.push_back(d.name);
            if (d.type == DrawCommand::Type::Sprite && d.name == "spr_text_plate" && d.y == shop::kDotsY)
                dots.push_back(d.how.xscale);
        }
        return std::pair{texts, dots};
    };
    struct Tap { double x; int centred; };
    // The taps build on each other within one visit: the middle leaves set 0, two taps on the
    // right reach 1 and then 2, two on the left go back to 0. The last tap finds no neighbour on
    // the left and changes nothing.
    for (const Tap t : {Tap{320, 0}, {610, 1}, {610, 2}, {30, 1}, {30, 0}, {30, 0}}) {
        SCOPED_TRACE(testing::Message() << "a tap at " << t.x);
        tap(t.x, shop::kCarouselY);
        settle();
        frames(1);
        EXPECT_EQ(shop().chips, t.centred);
        const auto [texts, dots] = drawn();
        EXPECT_NE(std::find(texts.begin(), texts.end(), shop::look_name(shop::Family::chip_sets, t.centred)),
                  texts.end());
        ASSERT_EQ(dots.size(), 10u);
        // The largest scale marks the full dot. If the dots were all alike this would give 0,
        // which the taps that centre sets 1 and 2 would catch.
        EXPECT_EQ(std::max_element(dots.begin(), dots.end()) - dots.begin(), t.centred) << "the full dot";
    }
}

// A background is shown behind the board and chips the player has on, not the defaults.
TEST_F(ShopScreenTest, BackgroundPreviewsShowTheEquippedBoardAndChips) {
    std::filesystem::create_directories(data_dir);
    // The file equips board 3 and chip set 4 and marks both as owned. It must be written before
    // the shop opens, since the visit takes the equipped items from it.
    std::ofstream(data_dir / "cu.ini") << "[u]\nbiu=3\nciu=4\nb3=MQ==\nc4=MQ==\n";
    open_shop(50);
    open_tab<BackgroundsTab>();
    frames(1);
    int boards = 0, chips = 0, others = 0;
    for (const DrawCommand& d : runner->last_frame().commands()) {
        if (d.type != DrawCommand::Type::Sprite) continue;
        // Board 3 is counted as frame 2 of this sprite, one less than its number.
        if (d.name == "spr_boards" && d.frame == 2) ++boards;
        if (d.name == "spr_chip_set4") ++chips;
        if (d.name == "spr_board_default" || d.name == "spr_chip_set0") ++others;
    }
    EXPECT_GE(boards, 2) << "board 3 in the centred preview and its neighbour";
    EXPECT_GE(chips, 7);
    EXPECT_EQ(others, 0);
}

// The pictures under "Spend them here" are the tabs' own faces, and open those tabs.
TEST_F(ShopScreenTest, TheSpendThemHerePicturesOpenTheirTabs) {
    for (int tab : {shop::kChipSetsTab, shop::kBoardsTab, shop::kBackgroundsTab}) {
        SCOPED_TRACE(tab);
        open_shop(50);
        std::vector<OffersTabLink*> links = screen().all<OffersTabLink>();
        ASSERT_EQ(links.size(), 3u);
        // The links are expected in tab order, and the index holds only while the three tab
        // constants follow one another from kChipSetsTab.
        const OffersTabLink* link = links[static_cast<std::size_t>(tab - shop::kChipSetsTab)];
        EXPECT_EQ(link->sprite, "spr_shop_tabs");
        EXPECT_EQ(link->frame, tab);
        // The tap removes the links together with the offers tab, so the link must not be read
        // after it.
        tap(link->centre().x, link->centre().y);
        EXPECT_EQ(shop().screen_tab, tab);
        EXPECT_FALSE(screen().exists<OffersTabLink>()) << "they go with the offers tab";
    }
}

}  // namespace
