#include "screens/shop/video_offer.hpp"

namespace {

// Where the free-coins button would stand: a greyed card telling the player that no
// video can be watched right now.
class NoVideoNotice : public Object {
public:
    std::string_view kind() const override { return "NoVideoNotice"; }
    void on_create() override { sprite = "spr_shop_no_video"; }
};

}  // namespace

ObjectId NoVideoOffer::create_free_coins_button(Screen& shop, double x, double y) {
    return shop.create<NoVideoNotice>(x, y).id();
}
