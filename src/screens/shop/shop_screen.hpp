// The shop: five tabs across its upper part (offers, power-ups, chip sets, boards,
// backgrounds), a carousel of previews for each goods tab that the player swipes through,
// and the buy button under it. One ShopController runs the screen; every visit starts
// afresh on the offers tab.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "kit/button.hpp"
#include "platform/screen.hpp"
#include "screens/shop/catalogue.hpp"
#include "screens/shop/video_offer.hpp"

namespace shop {
// Tabs, numbered as ShopController::screen_tab counts them.
inline constexpr int kOffers = 0, kPowerUpsTab = 1, kChipSetsTab = 2, kBoardsTab = 3, kBackgroundsTab = 4;
inline constexpr int kTabs = 5;
inline constexpr double kTabY = 289;
inline constexpr double kTabX[kTabs] = {80, 201, 320, 440, 560};

// The carousel: the centred item at x 320 on this line, its neighbours on the screen's
// edges. A slide moves every preview kSlideStep a frame until it has gone kItemSpacing.
inline constexpr double kCarouselY = 576, kItemSpacing = 320, kSlideStep = 40;
// A swipe starts strictly inside this band (not on the tabs, the caption or the button)
// and counts once the touch has travelled more than kSwipeDistance sideways.
inline constexpr double kSwipeTop = 350, kSwipeBottom = 900, kSwipeDistance = 50;
// The header and the coin balance hang at the display's edges at this height.
inline constexpr double kHeaderY = 150;
inline constexpr double kCaptionY = 832, kBuyButtonY = 992, kFreeCoinsY = 425, kOffersTipY = 790;
// The shop's normal text size; its numbers are drawn at multiples of it.
inline constexpr double kTextSize = 40;

// The family a goods tab sells; none for the offers and power-ups tabs.
std::optional<Family> family_of_tab(int tab);
}  // namespace shop

class ShopController : public Object {
public:
    explicit ShopController(std::shared_ptr<VideoOffer> video) : video_(std::move(video)) {}
    std::string_view kind() const override { return "ShopController"; }

    int screen_tab = shop::kOffers;  // `screen`: the open tab
    int pu = 0;                      // centred power-up; kept while the player visits other tabs
    int chips = 0, board = 0, bg = 0;
    int price = 1;  // coins one item of the open tab costs
    // How far the carousel still slides: +320 towards the previous item, -320 towards the
    // next; 0 at rest.
    double move = 0;
    int direction = 0;
    std::optional<double> press;  // x where a touch that may become a swipe went down

    VideoOffer& video() const { return *video_; }

    // Opens a tab (1 to 4, or 0 for the offers); nothing when it is already open.
    void open_tab(int tab);
    // Switches to the offers tab, whatever is open.
    void show_offers_tab();
    // The centred item of a goods tab, and its last index.
    int index(int tab) const;
    static int last_index(int tab);

    void on_create() override;
    void on_screen_press(Vec2 at) override;
    void on_screen_release(Vec2 at) override;
    // Left and Right swipe the carousel; a game controller's shoulders press the tab
    // beside the open one.
    void on_key(std::string_view name) override;
    void on_frame() override;
    void describe(nlohmann::json& out) const override;

private:
    void clear_tab();
    void lay_out_carousel(int tab);
    void swipe(int towards);  // -1 the previous item, +1 the next
    void slide();
    void end_slide();
    int& index_field(int tab);

    std::shared_ptr<VideoOffer> video_;
    ObjectId offers_content_ = ObjectId::none();
    ObjectId offers_tip_ = ObjectId::none();
};

// The five tab buttons. They follow the game's touch rule and refuse presses while an
// overlay of the shop shows.
class ShopTab : public Button {
public:
    explicit ShopTab(int tab) : tab_(tab) {}
    int tab() const { return tab_; }
    void on_create() override;

protected:
    bool accepts_press() const override;
    void on_click() override;

private:
    int tab_;
};

class OffersTab : public ShopTab {
public:
    OffersTab() : ShopTab(shop::kOffers) {}
    std::string_view kind() const override { return "OffersTab"; }
};
class PowerUpsTab : public ShopTab {
public:
    PowerUpsTab() : ShopTab(shop::kPowerUpsTab) {}
    std::string_view kind() const override { return "PowerUpsTab"; }
};
class ChipSetsTab : public ShopTab {
public:
    ChipSetsTab() : ShopTab(shop::kChipSetsTab) {}
    std::string_view kind() const override { return "ChipSetsTab"; }
};
class BoardsTab : public ShopTab {
public:
    BoardsTab() : ShopTab(shop::kBoardsTab) {}
    std::string_view kind() const override { return "BoardsTab"; }
};
class BackgroundsTab : public ShopTab {
public:
    BackgroundsTab() : ShopTab(shop::kBackgroundsTab) {}
    std::string_view kind() const override { return "BackgroundsTab"; }
};

// Marks the open tab: drawn every frame over its button.
class TabHighlight : public Object {
public:
    std::string_view kind() const override { return "TabHighlight"; }
    void on_create() override;
    void on_draw(Canvas& canvas) override;
};

// The controller of `shop`, or null when the screen has none.
ShopController* shop_controller(const Screen& shop);
// Switches the shop to its offers tab (the video popup does this when it is dismissed).
void show_offers_tab(Screen& shop);

// The builder of ShopScreen, offering free coins through `video`.
std::function<void(Screen&)> shop_screen(std::shared_ptr<VideoOffer> video);
