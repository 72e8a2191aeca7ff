// A dealt game drawn by the software renderer: the board, its chips and the HUD land
// where the game puts them.
#include <gtest/gtest.h>

#include <cmath>

#include "art/catalogue.hpp"
#include "core/indicators.hpp"
#include "platform/sdl/offscreen.hpp"
#include "support/game_fixture.hpp"
#include "support/svg_render.hpp"

namespace {

int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class GameRenderTest : public GameFixture {};

TEST_F(GameRenderTest, BoardChipsAndHudAreWhereTheGamePutsThem) {
    start_game(0);
    lay({{0, 1, 2}, {}, {}, {}, {}, {9}});
    st().score = 1234;
    frames(1);
    Log log;
    OffscreenRenderer screen(art::catalogue(), log);
    ASSERT_TRUE(screen.ok()) << screen.error();
    screen.draw(runner->last_frame());
    ASSERT_EQ(screen.width(), 640);
    ASSERT_EQ(screen.height(), 1136);

    // The HUD bar spans the top in its own colour.
    const art::Rgb bar = art::hud_bar_colour(0);
    EXPECT_LT(distance(screen.pixel(2, 4), Rgb{bar.r, bar.g, bar.b}), 30);
    EXPECT_LT(distance(screen.pixel(637, 4), Rgb{bar.r, bar.g, bar.b}), 30);
    // The white background between the HUD and the board.
    EXPECT_LT(distance(screen.pixel(320, 300), Rgb{255, 255, 255}), 30);

    // An empty well looks the same anywhere in it; a chip in a well does not.
    const auto well = [&](int column, int row) {
        return screen.pixel(static_cast<int>(geo::kColumnLeft[column - 1]) + 12,
                            static_cast<int>(geo::kRowTop[row - 1]) + 16);
    };
    const Rgb empty = well(3, 4);
    EXPECT_LT(distance(well(4, 2), empty), 40);
    EXPECT_LT(distance(well(1, 5), empty), 40);
    for (auto [column, row] : {std::pair{1, 1}, {1, 2}, {1, 3}, {6, 1}})
        EXPECT_GT(distance(well(column, row), empty), 60) << "column " << column << " row " << row;
    // Two chips of different levels look different.
    EXPECT_GT(distance(well(1, 1), well(6, 1)), 60);

    // The score is drawn as light text on the score field.
    int light = 0;
    for (int y = 95; y < 125; ++y)
        for (int x = 140; x < 220; ++x) light += distance(screen.pixel(x, y), Rgb{255, 255, 255}) < 60;
    EXPECT_GT(light, 40);
}

// The winning merge shows a badge and a burst, but the 2048 it made stays in plain view:
// the frame shows the chip's own art where the chip is.
TEST_F(GameRenderTest, AFresh2048ShowsItsOwnFaceNotABadgeOrABurst) {
    start_game(0);
    lay({{9}, {9}, {}, {}, {}, {}});
    tap_column(2);
    frames_until([&] { return board().drop == Board::kWaiting; });
    frames(1);
    tap_column(1);
    frames_until([&] { return chip_at(1, 1) && chip_at(1, 1)->level == 10; });
    frames(3);
    ASSERT_TRUE(screen().exists<MultiplierPopup>());
    ASSERT_TRUE(screen().exists<Burst>());
    const Chip* chip = chip_at(1, 1);
    ASSERT_NE(chip, nullptr);

    Log log;
    OffscreenRenderer frame(art::catalogue(), log);
    ASSERT_TRUE(frame.ok()) << frame.error();
    frame.draw(runner->last_frame());
    const SvgRaster own = render_svg(art::svg(*art::find(chip->sprite), 10));
    ASSERT_TRUE(own.ok) << own.error;
    for (auto [px, py] : {std::pair{40, 48}, {40, 20}, {12, 48}, {68, 48}, {40, 76}}) {
        const art::Rgb want = own.at(px, py);
        const Rgb got = frame.pixel(static_cast<int>(chip->x) + px, static_cast<int>(chip->y) + py);
        EXPECT_LT(distance(got, Rgb{want.r, want.g, want.b}), 45) << "at (" << px << ", " << py << ") of the chip";
    }
}

}  // namespace

