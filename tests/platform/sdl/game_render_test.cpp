// A dealt game drawn by the software renderer: the board, its chips and the HUD land
// where the game puts them; the game over's white headings keep their letters open.
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <vector>

#include "art/catalogue.hpp"
#include "build_settings.hpp"
#include "core/indicators.hpp"
#include "screens/gameover/game_over_screen.hpp"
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

// The enclosed holes of what is drawn near-white within the picture of `o`, on an image
// drawn at `scale` pixels a unit: the ground the white ink closes in on every side (the
// counters of A, O, P, R, 0, 4 and 8, a stopwatch's face).
int holes_in_white(OffscreenRenderer& image, const Object& o, double scale) {
    const art::Sprite* s = art::find(o.sprite + "_white");
    if (!s) return -1;
    const int x0 = static_cast<int>((o.x - s->ox) * scale), y0 = static_cast<int>((o.y - s->oy) * scale);
    const int w = static_cast<int>(s->w * scale), h = static_cast<int>(s->h * scale);
    auto ink = [&](int x, int y) {
        const Rgb c = image.pixel(x0 + x, y0 + y);
        return std::min({c.r, c.g, c.b}) > 190;
    };
    std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
    // Floods the ground from (x, y); returns whether it reached the edge of the picture.
    auto flood = [&](int x, int y) {
        bool open = false;
        std::queue<std::pair<int, int>> todo;
        todo.push({x, y});
        seen[static_cast<std::size_t>(y) * w + x] = 1;
        while (!todo.empty()) {
            auto [cx, cy] = todo.front();
            todo.pop();
            open |= cx == 0 || cy == 0 || cx == w - 1 || cy == h - 1;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                int& mark = seen[static_cast<std::size_t>(ny) * w + nx];
                if (mark || ink(nx, ny)) continue;
                mark = 1;
                todo.push({nx, ny});
            }
        }
        return open;
    };
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!seen[static_cast<std::size_t>(y) * w + x] && !ink(x, y) && !flood(x, y)) ++holes;
    return holes;
}

// On a dark background the heading and the banner are white words, not white blobs:
// every counter of their letters and the stopwatch's face stay open, drawn small or large.
TEST_F(GameRenderTest, WhiteHeadingsOnADarkBackgroundKeepTheirLettersOpen) {
    struct Case {
        int timermode, dead;
        int header_holes;  // GAME OVER: A, O, R
        int banner_holes;
    };
    const Case cases[] = {
        {1, 1, 3, 2},  // TIME'S UP!: the P and the stopwatch's face
        {1, 0, 3, 4},  // NO ROOM LEFT!: three Os and the R
        {0, 0, 3, 7},  // YOU MADE 2048!: O, A, D, 0, 4 and the 8's two
    };
    Log log;
    OffscreenRenderer image(art::catalogue(), log);
    ASSERT_TRUE(image.ok()) << image.error();
    for (const Case& c : cases) {
        make_runner(1);
        load();
        st().timermode = c.timermode;
        st().dead = c.dead;
        st().bg_in_use = 2;
        rt().start("GameOverScreen");
        frames(2 * settings::kFrameRate);
        const Object* header = screen().first<GameOverHeader>();
        const Object* banner = screen().first<EndReasonBanner>();
        ASSERT_TRUE(header && banner);
        for (double scale : {0.5, 1.5}) {
            SCOPED_TRACE(testing::Message() << banner->sprite << " " << c.dead << " at scale " << scale);
            replay(runner->last_frame(), image.canvas(static_cast<int>(640 * scale), static_cast<int>(1136 * scale)));
            EXPECT_EQ(holes_in_white(image, *header, scale), c.header_holes);
            EXPECT_EQ(holes_in_white(image, *banner, scale), c.banner_holes);
        }
    }
}

}  // namespace
