// Every text the screens draw reads on every background: drawn by the software renderer,
// the letters of each text stand at least 3 : 1 (the large-text ratio) against what
// was drawn behind them, on each of the nine backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "art/catalogue.hpp"
#include "art/draw.hpp"
#include "platform/sdl/offscreen.hpp"
#include "screens/shop/shop_screen.hpp"
#include "support/shop_fixture.hpp"

namespace {

constexpr double kLargeTextRatio = 3.0;

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
art::Rgb to_art(Rgb c) { return {c.r, c.g, c.b}; }
Rgb rgb_of(std::uint32_t argb) {
    return {static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
            static_cast<unsigned char>(argb)};
}

struct Reading {
    std::string text;
    double worst = 99;  // the contrast of the letters against the faintest part behind them
    int pixels = 0;     // the letters' pixels that were measured
};

// Each text of the frame: its letters are the pixels the text itself turned to its
// colour; behind them is the picture just before it was drawn. A few of the faintest
// letters' pixels are edges of other shapes, so the worst is read at the 3rd percentile.
// `image` keeps the art it has rasterised from one frame to the next.
std::vector<Reading> read_texts(OffscreenRenderer& image, const DisplayList& frame) {
    const int w = static_cast<int>(frame.view.w), h = static_cast<int>(frame.view.h);
    Canvas& canvas = image.canvas(w, h);
    canvas.begin(frame.view, frame.background, frame.window);
    std::vector<Reading> out;
    for (const DrawCommand& c : frame.commands()) {
        const bool in_view = c.x > frame.view.x && c.x < frame.view.x + frame.view.w && c.y > frame.view.y &&
                             c.y < frame.view.y + frame.view.h;
        if (c.type != DrawCommand::Type::Text || c.alpha < 0.5 || !in_view ||
            c.name.find_first_not_of(' ') == std::string::npos) {
            replay(c, canvas);
            continue;
        }
        image.canvas(w, h);  // read the picture again
        const std::vector<std::uint32_t> before = image.pixels();
        replay(c, canvas);
        image.canvas(w, h);
        const std::vector<std::uint32_t>& after = image.pixels();
        const int top = std::max(0, static_cast<int>(c.y - frame.view.y - c.size));
        const int bottom = std::min(h, static_cast<int>(c.y - frame.view.y + c.size));
        std::vector<double> ratios;
        for (std::size_t k = static_cast<std::size_t>(top) * w; k < static_cast<std::size_t>(bottom) * w; ++k) {
            const Rgb now = rgb_of(after[k]), was = rgb_of(before[k]);
            if (distance(now, c.colour) < 30 && distance(now, was) > 0)
                ratios.push_back(art::draw::contrast(to_art(c.colour), to_art(was)));
        }
        Reading r{c.name};
        r.pixels = static_cast<int>(ratios.size());
        if (!ratios.empty()) {
            std::sort(ratios.begin(), ratios.end());
            r.worst = ratios[ratios.size() * 3 / 100];
        } else {
            r.worst = 1;  // nothing of it shows at all
        }
        out.push_back(r);
    }
    return out;
}

class TextContrastTest : public ShopFixture {
protected:
    Log log;
    OffscreenRenderer image{art::catalogue(), log};

    // Opens a screen the way a player reaches it, with the background equipped.
    void open(std::string_view kind, int bg, int timermode = 0) {
        // Equipped as the unlock file says, which the shop reads again as it opens.
        std::ofstream(data_dir / "cu.ini") << "[u]\nbgiu=" << bg << "\n";
        make_shop_runner();
        GameState& s = st();
        s.timermode = timermode;
        s.bestscore = 346;
        s.bestscore2 = 12048;
        s.stars = 123;
        if (kind == "GameOverScreen") {
            s.score = 9000;
            s.moves = 26;
            s.twozerofoureight = 2;
            s.dead = timermode;
        }
        rt().start(std::string(kind));
        // Long enough for a game's deal and for the game over's count-up and buttons.
        frames(kind == "GameOverScreen" ? 400 : kind == "GameScreen" ? 60 : 20);
    }
};

TEST_F(TextContrastTest, EveryTextReadsOnEveryBackground) {
    struct Case {
        const char* what;
        std::string_view screen;
        int timermode;
        int shop_tab = shop::kOffers;
    };
    const Case cases[] = {
        {"title", "TitleScreen", 0},
        {"title's options", "TitleOptionsScreen", 0},
        {"a game's options", "OptionsScreen", 0},
        {"classic game", "GameScreen", 0},
        {"timer game", "GameScreen", 1},
        {"classic game over", "GameOverScreen", 0},
        {"timer game over", "GameOverScreen", 1},
        {"shop offers", "ShopScreen", 0},
        {"shop power-ups", "ShopScreen", 0, shop::kPowerUpsTab},
        {"shop chip sets", "ShopScreen", 0, shop::kChipSetsTab},
        {"shop boards", "ShopScreen", 0, shop::kBoardsTab},
        {"shop backgrounds", "ShopScreen", 0, shop::kBackgroundsTab},
        {"tutorial done", "TutorialDoneScreen", 1},
        {"how to play", "HowToPlayScreen", 0},
        {"stats", "StatsScreen", 0},
    };
    ASSERT_TRUE(image.ok()) << image.error();
    for (const Case& c : cases) {
        for (int bg = 0; bg <= 8; ++bg) {
            SCOPED_TRACE(testing::Message() << c.what << " on background " << bg);
            open(c.screen, bg, c.timermode);
            if (c.shop_tab != shop::kOffers) {
                shop().open_tab(c.shop_tab);
                frames(30);
            }
            for (const Reading& r : read_texts(image, runner->last_frame()))
                EXPECT_GE(r.worst, kLargeTextRatio)
                    << c.what << ", background " << bg << ": \"" << r.text << "\" (" << r.pixels << " pixels) reads " << r.worst << " : 1";
        }
    }
}

}  // namespace
