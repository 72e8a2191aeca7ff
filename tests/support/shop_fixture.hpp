// ShopFixture: the real shop screen run headless over a fresh save folder, with a video
// offer whose answers the test chooses, and helpers to swipe, press and read the files.
#pragma once

#include <fstream>
#include <sstream>

#include "kit/save_files.hpp"
#include "platform/file_storage.hpp"
#include "screens/shop/buy_button.hpp"
#include "screens/shop/previews.hpp"
#include "screens/shop/shop_screen.hpp"
#include "support/screen_helpers.hpp"

// Records what the shop asks of the video offer; a test sets whether a video is ready
// and whether the popup is showing.
class ScriptedVideoOffer : public VideoOffer {
public:
    bool video_ready = false;
    bool popup_open = false;
    int popups = 0;
    bool can_show(const Screen&) const override { return video_ready; }
    void open_popup(Screen&) override { ++popups; }
    bool popup_showing(const Screen&) const override { return popup_open; }
    bool blocking(const Screen&) const override { return popup_open; }
    ObjectId create_free_coins_button(Screen& shop, double x, double y) override {
        return NoVideoOffer().create_free_coins_button(shop, x, y);
    }
};

class ShopFixture : public ScreensFixture {
protected:
    std::shared_ptr<ScriptedVideoOffer> video = std::make_shared<ScriptedVideoOffer>();

    // A run of the real game whose shop offers `video`; saves loaded, nothing opened.
    void make_shop_runner(std::uint64_t seed = 1) {
        Game game = make_game();
        game.screens["ShopScreen"] = shop_screen(video);
        const auto dir = data_dir;
        runner = std::make_unique<HeadlessRunner>(
            std::move(game), [dir](Log& log) { return std::make_unique<FileStorage>(dir, log); }, seed);
        load_saves(rt());
        st().tut = 1;
    }
    // Opens the shop from the title with `stars` coins.
    void open_shop(std::int64_t stars, std::uint64_t seed = 1) {
        make_shop_runner(seed);
        st().stars = stars;
        st().room_prev = "TitleScreen";
        rt().start("ShopScreen");
    }

    ShopController& shop() { return *screen().first<ShopController>(); }
    BuyButton* buy_button() { return screen().first<BuyButton>(); }
    template <class Tab>
    void open_tab() { tap_on<Tab>(); }
    void press_buy() { tap_on<BuyButton>(); }

    // A touch that goes down at (from_x, y), moves to to_x, and is lifted there.
    void swipe(double from_x, double to_x, double y = shop::kCarouselY) {
        rt().input(TouchBegan{{from_x, y}});
        frames(1);
        rt().input(TouchMoved{{to_x, y}});
        frames(1);
        rt().input(TouchEnded{{to_x, y}});
        frames(1);
    }
    // Runs the slide under way to its end.
    void settle() { frames_until([&] { return shop().move == 0; }, 20); }

    // The preview standing at the carousel's centre, or null.
    ShopPreview* centred() {
        ShopPreview* found = nullptr;
        screen().each<ShopPreview>([&](ShopPreview& p) {
            if (p.x == kCentreX) found = &p;
        });
        return found;
    }

    std::string file(const char* name) {
        std::ifstream in(data_dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    nlohmann::json analytics() { return services()["analytics"]; }
};
