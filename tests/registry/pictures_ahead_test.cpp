// The pictures handed to a backend ahead of need: every one is in the art catalogue, and
// a timer game played to its end draws none that its screen did not name beforehand, so
// the page has each one rasterised before the frame that first shows it.
#include "registry/pictures_ahead.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "art/catalogue.hpp"
#include "build_settings.hpp"
#include "support/game_fixture.hpp"

namespace {

class PicturesAheadTest : public GameFixture {};

TEST_F(PicturesAheadTest, NamesOnlyPicturesOfTheCatalogueInTheEquippedLooks) {
    struct Looks {
        int timermode, chips, board, bg;
    };
    for (const Looks looks : {Looks{0, 0, 0, 0}, Looks{1, 7, 4, 3}, Looks{1, 9, 9, 7}}) {
        for (const char* kind : {"SplashScreen", "TitleScreen", "GameScreen", "GameOverScreen"}) {
            SCOPED_TRACE(std::string(kind) + " with chip set " + std::to_string(looks.chips));
            make_runner(1);
            load();
            st().timermode = looks.timermode;
            st().chips_in_use = looks.chips;
            st().board_in_use = looks.board;
            st().bg_in_use = looks.bg;
            rt().start(kind);
            const std::vector<PictureRef> ahead = pictures_ahead(rt());
            EXPECT_FALSE(ahead.empty());
            for (const PictureRef& p : ahead) {
                const Sprite* s = art::find(p.name);
                ASSERT_NE(s, nullptr) << p.name;
                EXPECT_LT(p.frame, s->frames) << p.name;
            }
            // Every screen leads to a game, in the equipped chips.
            const std::string chips = "spr_chip_set" + std::to_string(looks.chips);
            EXPECT_TRUE(std::any_of(ahead.begin(), ahead.end(), [&](const PictureRef& p) { return p.name == chips; }));
        }
    }
}

TEST_F(PicturesAheadTest, ATimerGamePlayedToItsEndDrawsOnlyWhatItsScreenNamedAhead) {
    start_game(1);
    std::set<std::pair<std::string, int>> named;
    for (const PictureRef& p : pictures_ahead(rt())) {
        const Sprite* s = art::find(p.name);
        for (int f = p.frame < 0 ? 0 : p.frame; f < (p.frame < 0 ? s->frames : p.frame + 1); ++f) named.insert({p.name, f});
    }
    std::set<std::pair<std::string, int>> unnamed;
    std::size_t drawn = 0;
    each_frame = [&] {
        for (const DrawCommand& c : runner->last_frame().commands()) {
            if (c.type != DrawCommand::Type::Sprite) continue;
            ++drawn;
            if (!named.contains({c.name, c.frame})) unnamed.insert({c.name, c.frame});
        }
    };
    // A merge chain of three and a refused drop; then, in a game of its own, a 2048 and
    // its coin star.
    lay({{2, 1, 0}, {0}, {1}, {}, {}, {3}});
    move_chip(2, 1);
    EXPECT_GT(st().score, 0);
    move_chip(6, 3);
    frames(2 * settings::kFrameRate);  // the banner
    start_game(1);
    lay({{}, {}, {}, {9}, {9}, {}});
    move_chip(5, 4);
    frames(5 * settings::kFrameRate);
    EXPECT_EQ(st().twozerofoureight, 1) << "2048s made";
    // The clock runs out: the game over counts the result up and slides in its buttons.
    frames_until([&] { return screen().kind() == "GameOverScreen"; }, 40 * settings::kFrameRate);
    frames(10 * settings::kFrameRate);
    EXPECT_EQ(screen().kind(), "GameOverScreen");
    EXPECT_GT(drawn, 100u) << "pictures drawn";
    for (const auto& [name, frame] : unnamed) ADD_FAILURE() << name << " frame " << frame << " was not named ahead";
}

}  // namespace
