// The rewarded video: the coin award of each offer, the cool-down and its label, the
// shop's popup, the outcomes that pay nothing, the fetch retry, the interstitial's log
// and the house network seen through the game.
#include "kit/corner_buttons.hpp"
#include "screens/options/options.hpp"
#include "screens/title/title_screen.hpp"
#include "assist/hint_finder.hpp"
#include "services/offers.hpp"
#include "support/services_fixture.hpp"

#include "build_settings.hpp"

namespace {

// The timer counts in frames. At 60 frames a second, the rate the countdown labels below imply,
// 360 seconds is 21600 frames.
constexpr int kCooldownFrames = ads::kCooldownSeconds * settings::kFrameRate;

class AdsTest : public ServicesFixture {
protected:
    int offers_tab_calls = 0;
    // The callback counts how often the popup sends the player to the offers tab. The popup may
    // remove itself on its first frame, so tests that expect that must not use the returned
    // reference afterwards.
    VideoOfferPopup& open_popup() {
        return screen().create<VideoOfferPopup>(0, 0, [this](Screen&) { ++offers_tab_calls; });
    }
    // The offers tab's button, where the shop has put one.
    FreeCoinsButton& free_coins_button() {
        // Reusing a button the shop already made keeps the test on the one the player would tap. A
        // new one is made only when there is none.
        if (FreeCoinsButton* b = screen().first<FreeCoinsButton>()) return *b;
        return screen().create<FreeCoinsButton>(320, 385);
    }
};

TEST_F(AdsTest, AWatchedVideoPaysTenCoinsSavedUnderItsOffersLabelAndRestsTheOffer) {
    struct Case {
        const char* label;
        const char* screen;
    };
    // The label is also the action expected in the analytics, so each case proves that the award
    // is booked to the offer that was tapped.
    for (const Case c : {Case{"Free Coins Button", "ShopScreen"}, Case{"Free Coins Popup Shop", "ShopScreen"},
                         Case{"Free Coins Popup Gameover", "GameOverScreen"}}) {
        SCOPED_TRACE(c.label);
        start_on(c.screen);
        st().stars = 0;
        FreeCoinsButton* button = nullptr;
        const std::string label = c.label;
        // The two shop offers are asked for by a real tap. The frame before it lets the new object
        // take its place, as the popup is created at 0, 0 and its position is read only
        // afterwards. The game-over offer calls request_video directly, since no button is needed
        // to pay.
        if (label == "Free Coins Button") {
            button = &free_coins_button();
            frames(1);
            tap(button->x, button->y);
            EXPECT_EQ(button->show, 1);
        } else if (label == "Free Coins Popup Shop") {
            VideoOfferPopup& popup = open_popup();
            frames(1);
            tap(popup.x, popup.y);
            EXPECT_EQ(popup.show, 1);
        } else {
            request_video(screen(), ads::game_over_button);
            frames(1);
        }
        EXPECT_EQ(st().TYPE, 2);
        nlohmann::json asked = services();
        // Only the last call is compared, because the network's earlier calls may stand before it
        // in the same list.
        EXPECT_EQ(ad_calls(asked, "video").back(), "show");

        ads_event("onComplete");
        EXPECT_EQ(st().stars, 10);
        EXPECT_EQ(saved_stars(), 10) << "saved at once";
        const nlohmann::json s = services();
        // The label is spliced between two pieces of JSON text, so the whole list is compared: one
        // event and no more.
        EXPECT_EQ(s["analytics"], nlohmann::json::parse(R"([{"category":"Rewarded Video","action":")" + label + "\"}]"));
        // Reading services() also empties its record. The earlier "show" was taken by the previous
        // read, so only the fetch that follows the award is left.
        EXPECT_EQ(ad_calls(s, "video"), std::vector<std::string>{"fetch"}) << "the next video is fetched";
        EXPECT_EQ(ad_timer().can_show, 0);
        EXPECT_EQ(ad_timer().cooldown_left(), kCooldownFrames);
        // Only the first case sets the button; in the other two the pointer is still null.
        if (button) {
            EXPECT_EQ(button->show, 0);
        }
        EXPECT_FALSE(screen().exists<VideoOfferPopup>());
        EXPECT_TRUE(screen().exists<CoinsAwardPopup>());

        // A video completed during the cool-down still pays and starts the rest afresh.
        frames(100);
        // The request goes round the resting button, which would ignore a tap. The balance goes
        // from 10 to 20, and the count is full again although 100 frames had already passed.
        request_video(screen(), ads::game_over_button);
        ads_event("onComplete");
        EXPECT_EQ(st().stars, 20);
        EXPECT_EQ(ad_timer().cooldown_left(), kCooldownFrames);
        frames(kCooldownFrames);
        EXPECT_EQ(ad_timer().can_show, 1) << "the offer is ready again after 360 seconds";
    }
}

TEST_F(AdsTest, AnAwardNeverTakesTheBalancePastTheCap) {
    start_on("ShopScreen");
    // Adding 10 would give 1,000,000,005, so the award is cut to 4 and the balance stops at
    // 999,999,999.
    st().stars = 999'999'995;
    request_video(screen(), ads::free_coins_button);
    ads_event("onComplete");
    EXPECT_EQ(st().stars, 999'999'999);
}

TEST_F(AdsTest, AStrayOrRepeatedCompletionPaysNothingAndIsLogged) {
    start_on("ShopScreen");
    // The balance comes from the loaded save, so the checks below are relative to it.
    const auto stars = st().stars;
    // Reading the log empties it, so the check below can't be met by a line from the start-up.
    log_lines();
    ads_event("onComplete");
    EXPECT_EQ(st().stars, stars);
    EXPECT_TRUE(has(log_lines(), "Ad onComplete with no video asked for: no coins"));

    request_video(screen(), ads::free_coins_button);
    // The first completion uses up the request. The second finds none open and is treated like the
    // stray one above.
    ads_event("onComplete");
    ads_event("onComplete");
    EXPECT_EQ(st().stars, stars + 10) << "one request, one award";

    request_video(screen(), ads::free_coins_button);
    // An early close also uses up the request, so the completion after it has nothing to pay for
    // and the total stays at one award.
    ads_event("onIncomplete");
    ads_event("onComplete");
    EXPECT_EQ(st().stars, stars + 10) << "a video closed early is over; a late completion pays nothing";
}

TEST_F(AdsTest, FreeCoinsLabelCountsTheRestDown) {
    struct Case {
        int frames;
        const char* label;
    };
    // From 3600 frames up, the label is the whole minutes plus one: 21600 / 3600 = 6 gives 7m, and
    // 21599 gives 5 + 1 = 6m. Below that it is whole seconds: 3599 / 60 gives 59s and 2 gives 0s.
    // At 1 frame, and at the idle count of -1, there is no label.
    for (const Case c : {Case{6 * 3600, "7m"}, Case{6 * 3600 - 1, "6m"}, Case{3600, "2m"}, Case{3600 - 1, "59s"},
                         Case{2, "0s"}, Case{1, ""}, Case{-1, ""}})
        EXPECT_EQ(FreeCoinsButton::countdown_label(c.frames), c.label) << c.frames;

    start_on("ShopScreen");
    FreeCoinsButton& button = free_coins_button();
    frames(1);
    EXPECT_EQ(button.frame, 1) << "ready";
    // The Up key puts the offer into a rest of two minutes, so the resting button can be checked
    // without first paying out a video.
    rt().input(KeyPressed{"Up"});
    frames(1);
    EXPECT_EQ(ad_timer().can_show, 0);
    EXPECT_EQ(ad_timer().cooldown_left(), 2 * 60 * settings::kFrameRate);
    EXPECT_EQ(button.frame, 0) << "resting";
    const nlohmann::json dump = runner->dump();
    bool drawn = false;
    for (const DrawCommand& d : runner->last_frame().commands())
        drawn |= d.type == DrawCommand::Type::Text && d.name == "3m";
    EXPECT_TRUE(drawn) << "7199 frames left read as 3m beside the button";

    // While it rests, a release asks for nothing.
    tap(button.x, button.y);
    EXPECT_TRUE(ad_calls(services(), "video").empty());
    EXPECT_EQ(button.show, 0);
}

TEST_F(AdsTest, FreeCoinsWithoutANetworkShowsTheMessageAndAsksNothing) {
    start_on("ShopScreen");
    FreeCoinsButton& button = free_coins_button();
    frames(1);
    // This empties the record, so the lists read after the tap hold only what the tap caused.
    services();
    runner->device().network = false;
    tap(button.x, button.y);
    const nlohmann::json s = services();
    EXPECT_EQ(s["messages"], nlohmann::json::parse(R"([{"text":")" + std::string(ads::kNoNetwork) + "\"}]"));
    EXPECT_TRUE(ad_calls(s, "video").empty());
}

TEST_F(AdsTest, ShopPopupOpensOnlyWhenAVideoCanBeWatched) {
    // With 0 coins during a cool-down: no popup, the shop stays as it is.
    start_on("ShopScreen");
    st().stars = 0;
    // A rest of 100 frames outlasts the few frames of this step, so the offer can't become ready
    // halfway through.
    ad_timer().start_cooldown(100);
    open_popup();
    frames(1);
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());
    EXPECT_EQ(offers_tab_calls, 0);

    // Without a network (cool-down or not): the offers tab, and no message.
    runner->device().network = false;
    open_popup();
    frames(1);
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());
    EXPECT_EQ(offers_tab_calls, 1);
    EXPECT_TRUE(services()["messages"].empty());

    // Ready and online: at the centre, bobbing; a press elsewhere dismisses it to the tab.
    runner->device().network = true;
    // Both halves of the timer are put back to ready: the idle count of -1, and the flag that says
    // a video may be shown.
    ad_timer().start_cooldown(-1);
    ad_timer().can_show = 1;
    VideoOfferPopup& popup = open_popup();
    frames(30);
    EXPECT_NEAR(popup.start_y, 568, 1e-9);
    // The bob turns 3 degrees a frame, so 30 frames make 90 degrees. The sine is then 1 and the
    // popup stands 10 above its start, at 558.
    EXPECT_NEAR(popup.y, popup.start_y - 10 * std::sin(90 * M_PI / 180), 1e-9) << "30 frames: a quarter of a bob";
    tap(320, 60);
    EXPECT_EQ(popup.popup_state, VideoOfferPopup::closing);
    // The tab is opened at the press, while the popup is still fading, so the count is already 2
    // here.
    EXPECT_EQ(offers_tab_calls, 2);
    // The press frame and the release frame have faded it twice.
    frames(17);
    // Each step takes 0.04 from 0.8. The tap's two frames and these 17 make 19 steps and leave
    // 0.04, so the popup is still there; two more steps take it below 0.
    EXPECT_TRUE(screen().exists<VideoOfferPopup>());
    frames(2);
    EXPECT_FALSE(screen().exists<VideoOfferPopup>()) << "gone once its veil fades below 0, 20 steps from 0.8";
    EXPECT_TRUE(ad_calls(services(), "video").empty());

    // Its close button dismisses it the same way, and asks for no video.
    VideoOfferPopup& again = open_popup();
    frames(1);
    const Box close = again.close_box();
    EXPECT_TRUE(again.bbox().contains({close.left, close.top})) << "on the popup, in its corner";
    // The middle of the box is tapped, a point that also lies on the popup. The close button must
    // win, or the tap would ask for a video.
    tap((close.left + close.right) / 2, (close.top + close.bottom) / 2);
    EXPECT_EQ(again.popup_state, VideoOfferPopup::closing);
    EXPECT_EQ(offers_tab_calls, 3);
    EXPECT_TRUE(ad_calls(services(), "video").empty());
}

TEST_F(AdsTest, AVideoThatFailsOrIsClosedEarlyPaysNothingAndFreesTheShopsOffers) {
    for (const char* type : {"onFailedToShow", "onFailedToFetch", "onIncomplete"}) {
        SCOPED_TRACE(type);
        start_on("ShopScreen");
        st().stars = 0;
        FreeCoinsButton& button = free_coins_button();
        VideoOfferPopup& popup = open_popup();
        frames(1);
        tap(popup.x, popup.y);
        // The popup's tap made the only request, so the button's flag is set by hand. This shows
        // that a failure resets both shop offers, whichever of them asked.
        button.show = 1;
        ads_event(type);
        EXPECT_EQ(button.show, 0);
        EXPECT_FALSE(screen().exists<VideoOfferPopup>()) << "closed at once";
        EXPECT_EQ(st().stars, 0);
        EXPECT_EQ(saved_stars(), 0) << "the unchanged balance is written";
        EXPECT_EQ(ad_timer().can_show, 1) << "no cool-down";
        EXPECT_FALSE(screen().exists<CoinsAwardPopup>());
    }
}

TEST_F(AdsTest, AFetchFailureAsksAgainNoSoonerThanASecondAfterTheLastFetch) {
    start_on("ShopScreen");
    std::vector<std::int64_t> fetched_at;
    // Each call empties the record, so a fetch is counted once and stamped with the frame on which
    // it was noticed.
    auto note_fetches = [&] {
        for (const auto& call : ad_calls(services(), "video"))
            if (call == "fetch") fetched_at.push_back(rt().frames());
    };
    note_fetches();
    // TYPE 2 means a video was asked to show. With 1, the value a game screen leaves, a failed
    // fetch is not retried.
    st().TYPE = 1;
    ads_event("onFailedToFetch");
    note_fetches();
    EXPECT_TRUE(fetched_at.empty()) << "nothing was asked to show: no retry";

    st().TYPE = 2;
    // A network with no connection fails every fetch at once.
    for (int f = 0; f < 3 * settings::kFrameRate; ++f) {
        ads_event("onFailedToFetch");
        note_fetches();
    }
    // There are far more failures than fetches here. Exactly three means that failures arriving
    // during the wait share one retry and do not queue up more.
    ASSERT_EQ(fetched_at.size(), 3u) << "every failure is answered, a second apart";
    for (std::size_t k = 1; k < fetched_at.size(); ++k)
        EXPECT_GE(fetched_at[k] - fetched_at[k - 1], settings::kFrameRate);
}

TEST_F(AdsTest, TheVideoNetworkStartsOnceAndAGameScreenFetches) {
    start_on("GameScreen");
    const nlohmann::json s = services();
    EXPECT_EQ(s["ads"][0], nlohmann::json::parse(
                               R"({"network":"video","call":"start","key":")" + std::string(settings::kAdKey) +
                               R"(","option":3})"));
    // The order matters: the network is started before the first fetch is asked of it.
    EXPECT_EQ(ad_calls(s, "video"), (std::vector<std::string>{"start", "fetch"}));
    EXPECT_EQ(ad_calls(s, "interstitial"), (std::vector<std::string>{"frequency", "init"}));
    EXPECT_EQ(st().TYPE, 1);
    // Either value is accepted. goad is how many game overs pass before the video's turn and goadc
    // counts them: with 3, the fourth game over offers the video.
    EXPECT_TRUE(st().goad == 3 || st().goad == 6);
    EXPECT_EQ(st().goadc, 0);
}

TEST_F(AdsTest, InterstitialEventsAreLoggedWithTheirValue) {
    start_on("TitleScreen");
    log_lines();
    event("title_ads", {{"type", "didCloseInterstitial"}, {"value", "house"}});
    event("title_ads", {{"type", "hasNoInterstitialsAvailable"}, {"value", 7}});
    // An unknown type and an event with no type add no line, so the expected log holds just the
    // first two events. A number is written as its digits.
    event("title_ads", {{"type", "somethingElse"}, {"value", "x"}});
    event("title_ads", {{"value", "no type"}});
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"didCloseInterstitial: house", "hasNoInterstitialsAvailable: 7"}));
}

// The house network as a player meets it: the shop's popup, the countdown, the close.
TEST_F(AdsTest, WatchingTheHouseVideoToTheEndPaysClosingItEarlyDoesNot) {
    start_on("ShopScreen", true);
    st().stars = 0;
    VideoOfferPopup& popup = open_popup();
    frames(2);
    tap(popup.x, popup.y);
    frames(1);
    nlohmann::json overlays = runner->dump()["overlays"];
    // This stops the test if there is no overlay, as the next check reads the first element.
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_EQ(overlays[0]["kind"], "HouseVideo");
    close_house_ad();
    frames(2);
    EXPECT_EQ(st().stars, 0) << "closed after two frames: not watched";
    EXPECT_FALSE(screen().exists<VideoOfferPopup>());

    FreeCoinsButton& button = free_coins_button();
    frames(1);
    tap(button.x, button.y);
    EXPECT_EQ(runner->dump()["overlays"].size(), 1u);
    tap(button.x, button.y);  // the overlay takes the touches: nothing reaches the shop
    // The video must run its full length before the close; the same close after a few frames paid
    // nothing above.
    frames(HouseVideoAds::kVideoSeconds * settings::kFrameRate);
    close_house_ad();
    frames(2);
    EXPECT_EQ(st().stars, 10);
    EXPECT_EQ(saved_stars(), 10);
    EXPECT_TRUE(screen().exists<CoinsAwardPopup>());
    EXPECT_TRUE(runner->dump()["overlays"].empty());
}

// No ad costs a game: the title's interstitial stays away once a play scroll has begun
// (as `--mode timer` starts one at once), and under any overlay the game waits, its
// clock and its hint with it.
TEST_F(AdsTest, NoOverlayCostsAGame) {
    // The count covers only the calls since the last reading, because reading services() empties
    // the record.
    auto interstitials_shown = [&] {
        int n = 0;
        for (const std::string& call : ad_calls(services(), "interstitial")) n += call == "show";
        return n;
    };
    start_on("TitleScreen", true);
    frames(title::kBannerDelay + 2);
    ASSERT_EQ(interstitials_shown(), 1) << "a title left alone shows its ad";
    const nlohmann::json close = runner->dump()["overlays"][0]["close"];
    const Box cog = screen().first<OptionsButton>()->bbox();
    const Box close_box{close[0].get<double>(), close[1].get<double>(), close[2].get<double>(), close[3].get<double>()};
    // If the two overlapped, a press meant for the ad's close would fall where the options button
    // stands.
    EXPECT_FALSE(cog.overlaps(close_box)) << "the ad's close is not on the cog";

    start_on("TitleScreen", true);
    start_play_scroll(screen(), 1);
    // The clock and the hint can be measured only once the board is built and the scroll has
    // ended, so the test waits for all three conditions.
    frames_until([&] { return screen().kind() == "GameScreen" && st().scroll == 1 && !screen().exists<BoardBuilder>(); });
    EXPECT_EQ(interstitials_shown(), 0);
    EXPECT_TRUE(runner->dump()["overlays"].empty());

    frames(30);
    // The time alone could look still between two ticks. The alarms show the frames left within a
    // tick, so they would reveal even one frame of play under the overlay.
    const int time = st().time, clock = board().alarm[Board::kClockAlarm];
    const int hint = screen().first<HintFinder>()->alarm[HintFinder::kBeatAlarm];
    // The network is called directly, without request_video, so only the overlay is tested and no
    // award is pending.
    rt().rewarded().show();
    frames(1);
    ASSERT_EQ(runner->dump()["overlays"].size(), 1u);
    frames(3 * settings::kFrameRate);
    EXPECT_EQ(st().time, time);
    EXPECT_EQ(board().alarm[Board::kClockAlarm], clock);
    EXPECT_EQ(screen().first<HintFinder>()->alarm[HintFinder::kBeatAlarm], hint);
    rt().input(KeyPressed{"Escape"});
    frames(2 * settings::kFrameRate);
    EXPECT_TRUE(runner->dump()["overlays"].empty());
    // The time counts down, so a smaller value means that the clock has moved on.
    EXPECT_LT(st().time, time) << "the clock runs again once the overlay is gone";
}

TEST_F(AdsTest, CoinsAwardPopupClosesAfterTwoSecondsOrOnARelease) {
    start_on("ShopScreen");
    CoinsAwardPopup& popup = screen().create<CoinsAwardPopup>(320, 568);
    // This stops one frame short of the limit, so the next single frame proves the exact moment of
    // closing.
    frames(CoinsAwardPopup::kShowSeconds * settings::kFrameRate - 1);
    EXPECT_EQ(popup.closing, 0);
    frames(1);
    EXPECT_EQ(popup.closing, 1);
    frames(20);
    EXPECT_FALSE(screen().exists<CoinsAwardPopup>()) << "0.8 fades out in 20 frames";

    CoinsAwardPopup& second = screen().create<CoinsAwardPopup>(320, 568);
    // The tap takes only two frames, far less than the show time, so it must be the release that
    // closes the popup.
    tap(600, 1100);  // below everything of the shop
    EXPECT_EQ(second.closing, 1);
}

}  // namespace
