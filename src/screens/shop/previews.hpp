// What the shop shows besides its controller and buttons: a preview of every item in
// the carousels, with a lock over the looks not yet owned and the count of uses on the
// power-ups; the gold board's twinkling stars, the captions, the flash that greets a buy,
// the coin balance and the header. None of them takes a touch; each draws the catalogue
// as it is in this frame, so a buy shows at once.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "screens/shop/catalogue.hpp"

namespace shop {
// Picture sizes the layout relies on (design units).
inline constexpr double kCoinCounterW = 260;
inline constexpr double kCoinTextOffset = 173;  // the balance is centred this far right of the counter
// The count of a power-up is centred on this point of its preview, times its scale.
inline constexpr double kCountDx = 76, kCountDy = -84;
}  // namespace shop

// One item of a carousel. The shop sets its position and scale (the same on both axes).
class ShopPreview : public Object {
public:
    std::string_view kind() const override { return kind_; }
    double scale() const { return xscale; }
    void set_scale(double s) { xscale = yscale = s; }
    void on_draw(Canvas& canvas) override;

protected:
    ShopPreview(std::string kind, std::string picture, int picture_frame);
    // Drawn over the picture, at the same place and scale.
    virtual void draw_over(Canvas&) {}

private:
    std::string kind_;
};

// A board, chip set or background, locked until owned.
class LookPreview : public ShopPreview {
public:
    LookPreview(shop::Family family, int index);
    shop::Family family() const { return family_; }
    int index() const { return index_; }
    void describe(nlohmann::json& out) const override;

protected:
    void draw_over(Canvas& canvas) override;

private:
    void draw_sample_chips(Canvas& canvas) const;
    void draw_equipped_board(Canvas& canvas) const;

    shop::Family family_;
    int index_;
};

// The gold board: nine gold stars behind it, and a twinkle over one of them now and then,
// each star once in every round of nine.
class GoldBoardPreview : public LookPreview {
public:
    static constexpr int kTwinkleAlarm = 0;
    GoldBoardPreview() : LookPreview(shop::Family::boards, 8) {}
    void on_create() override;
    void on_alarm(int index) override;
    void on_draw(Canvas& canvas) override;

    // Star position 1..9, row by row from the top left, as a point of this preview now.
    Vec2 star_point(int position) const;
};

// A power-up, never locked: the count of uses is written at its upper right.
class PowerUpPreview : public ShopPreview {
public:
    explicit PowerUpPreview(shop::PowerUp which);
    shop::PowerUp which() const { return which_; }

protected:
    void draw_over(Canvas& canvas) override;

private:
    shop::PowerUp which_;
};

// The text a count of uses is written as: "99+" from 100 on.
std::string uses_text(int count);

// The preview of item k of a goods tab (1 to 4).
ShopPreview& create_preview(Screen& shop, int tab, int k, double x, double y);

// A short-lived effect over the carousel: it slides with the previews and goes when the
// tab changes.
class CarouselEffect : public Object {};

// A star of the gold board growing and fading away.
class StarTwinkle : public CarouselEffect {
public:
    explicit StarTwinkle(double scale) { xscale = yscale = scale; }
    std::string_view kind() const override { return "StarTwinkle"; }
    void on_create() override;
    void on_frame() override;
};

// The flash over the centred preview after a buy with coins.
class BuyFlash : public CarouselEffect {
public:
    explicit BuyFlash(bool background) : background_(background) {}
    std::string_view kind() const override { return "BuyFlash"; }
    void on_create() override;
    void on_frame() override;

private:
    bool background_;
};

// Under the power-ups carousel: what the centred power-up does (frame `pu`).
class PowerUpCaption : public Object {
public:
    std::string_view kind() const override { return "PowerUpCaption"; }
    void on_create() override;
};

// Under the boards carousel, while the gold board is centred: what the gold board does.
class Board8Caption : public Object {
public:
    std::string_view kind() const override { return "Board8Caption"; }
    void on_create() override;
    void on_draw(Canvas& canvas) override;
};

// The coin balance, hanging at the right edge of the display.
class ShopCoinCounter : public Object {
public:
    std::string_view kind() const override { return "ShopCoinCounter"; }
    void on_create() override;
    void on_begin_frame() override;
    void on_draw(Canvas& canvas) override;
};

// The shop's title, hanging at the left edge of the display. Its opening is the shop's
// screen view for the analytics.
class ShopHeader : public Object {
public:
    std::string_view kind() const override { return "ShopHeader"; }
    void on_create() override;
    void on_begin_frame() override;
};

// On the offers tab: how coins are won in play.
class OffersTip : public Object {
public:
    std::string_view kind() const override { return "OffersTip"; }
    void on_create() override { sprite = "spr_shop_offers_tip"; }
    void on_draw(Canvas& canvas) override;  // the card, and the price of each family
};
