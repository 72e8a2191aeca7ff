// The rewarded video's offers where the player meets them: the shop's popup and
// free-coins button, and the game-over offer's turns and faces.
#include "screens/gameover/game_over_buttons.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "screens/shop/shop_screen.hpp"
#include "services/offers.hpp"
#include "support/services_fixture.hpp"

#include "build_settings.hpp"
#include "screens/title/title_screen.hpp"

namespace {

class OffersTest : public ServicesFixture {
protected:
    // A finished classic game's screen, run until its buttons have landed.
    GameOverOfferButton& game_over() {
        st().score = 900;
        st().moves = 10;
        rt().goto_screen("GameOverScreen");
        frames(1);
        frames_until([&] { return screen().first<ScoreBox>() && screen().first<ScoreBox>()->done == 8; });
        return *screen().first<GameOverOfferButton>();
    }
    using Face = GameOverOfferButton::Face;
};

TEST_F(OffersTest, AShopEnteredWithNoCoinsOffersTheVideoUnlessItRestsOrThereIsNoNetwork) {
    start_on("TitleScreen");
    st().stars = 0;
    tap_on<TitleShopButton>();
    ASSERT_EQ(screen().kind(), "ShopScreen");
    EXPECT_TRUE(screen().exists<VideoOfferPopup>());
    EXPECT_TRUE(screen().exists<FreeCoinsButton>()) << "on the offers tab";

    // Tapping the popup asks for the video; its completion pays under the popup's label.
    VideoOfferPopup& popup = *screen().first<VideoOfferPopup>();
    tap(popup.x, popup.y);
    services();
    ads_event("onComplete");
    EXPECT_EQ(st().stars, 10);
    EXPECT_EQ(services()["analytics"][0]["action"], "Free Coins Popup Shop");
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());

    // Back, and in again with no coins, during the cool-down: no popup.
    st().stars = 0;
    frames(200);
    rt().goto_screen("TitleScreen");
    frames(2);
    tap_on<TitleShopButton>();
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());

    // Without a network: none either, and the offers tab stays open, with no message.
    ad_timer().alarm[0] = 1;
    frames(1);
    runner->device().network = false;
    rt().goto_screen("TitleScreen");
    frames(2);
    services();
    tap_on<TitleShopButton>();
    frames(1);
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());
    EXPECT_EQ(shop_controller(screen())->screen_tab, shop::kOffers);
    EXPECT_TRUE(services()["messages"].empty());
}

TEST_F(OffersTest, WhileThePopupShowsTheShopsTabsWait) {
    start_on("TitleScreen");
    st().stars = 0;
    tap_on<TitleShopButton>();
    ASSERT_TRUE(screen().exists<VideoOfferPopup>());
    tap(shop::kTabX[shop::kBoardsTab], shop::kTabY);
    EXPECT_EQ(shop_controller(screen())->screen_tab, shop::kOffers) << "the press dismissed the popup only";
    frames(25);
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());
    tap(shop::kTabX[shop::kBoardsTab], shop::kTabY);
    EXPECT_EQ(shop_controller(screen())->screen_tab, shop::kBoardsTab);
}

TEST_F(OffersTest, EveryGoadGameOversTheOfferTurnsToTheVideoAndACoolDownUsesTheTurnUp) {
    start_on("TitleScreen");
    services();
    st().goad = 3;
    st().goadc = 0;
    std::vector<Face> faces;
    for (int k = 0; k < 4; ++k) faces.push_back(game_over().face);
    EXPECT_EQ(faces, (std::vector<Face>{Face::customise, Face::customise, Face::customise, Face::video}));
    EXPECT_EQ(st().goadc, 0);
    EXPECT_TRUE(st().goad == 3 || st().goad == 6);
    EXPECT_EQ(ad_calls(services(), "video"), (std::vector<std::string>(4, "fetch"))) << "every game over fetches";

    // A turn in a cool-down: customise, and the count starts again.
    st().goad = 3;
    st().goadc = 3;
    ad_timer().start_cooldown(1000);
    EXPECT_EQ(game_over().face, Face::customise);
    EXPECT_EQ(st().goadc, 0);
}

TEST_F(OffersTest, TheGameOverVideoPaysRemovesTheOfferAndShowsTheCoins) {
    start_on("TitleScreen");
    st().goad = 3;
    st().goadc = 3;
    st().stars = 5;
    GameOverOfferButton& offer = game_over();
    ASSERT_EQ(offer.face, Face::video);
    runner->device().network = false;
    services();
    tap(offer.x, offer.y);
    nlohmann::json s = services();
    EXPECT_EQ(s["messages"][0]["text"], ads::kNoNetwork);
    EXPECT_TRUE(ad_calls(s, "video").empty());

    runner->device().network = true;
    tap(offer.x, offer.y);
    EXPECT_EQ(st().TYPE, 2);
    EXPECT_EQ(st().tapped, ads::game_over_button);
    ads_event("onFailedToShow");
    EXPECT_TRUE(screen().exists<GameOverOfferButton>()) << "it stays, and may be used again";
    tap(offer.x, offer.y);
    ads_event("onComplete");
    EXPECT_EQ(st().stars, 15);
    EXPECT_EQ(saved_stars(), 15);
    EXPECT_FALSE(screen().exists<GameOverOfferButton>());
    EXPECT_TRUE(screen().exists<CoinsAwardPopup>());
    s = services();
    EXPECT_EQ(s["analytics"][0]["action"], "Free Coins Popup Gameover");
}

// What a player does in a window: no coins, the shop, the house video watched to the end.
TEST_F(OffersTest, APlayerWithNoCoinsWatchesTheHouseVideoInTheShopAndHasTenMore) {
    start_on("TitleScreen", true);
    st().stars = 0;
    SaveFiles(rt().storage()).write_stars(st());
    frames(5);
    if (runner->dump()["overlays"].size() == 1) close_house_ad();  // the title's interstitial
    tap_on<TitleShopButton>();
    VideoOfferPopup& popup = *screen().first<VideoOfferPopup>();
    frames(1);
    tap(popup.x, popup.y);
    frames(HouseVideoAds::kVideoSeconds * settings::kFrameRate);
    close_house_ad();
    frames(2);
    EXPECT_EQ(st().stars, 10);
    EXPECT_EQ(saved_stars(), 10);
    EXPECT_EQ(screen().kind(), "ShopScreen");
    EXPECT_TRUE(screen().exists<CoinsAwardPopup>());
}

}  // namespace
