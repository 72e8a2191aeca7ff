// The pictures the window paints ahead: from the title those of a game (its board look,
// its chip set, every chip), from a game those of its game over; from elsewhere none; and
// the rehearsal that finds them saves nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/pictures_ahead.hpp"
#include "kit/game_state.hpp"
#include "support/game_fixture.hpp"

namespace {

class PicturesAhead : public GameFixture {};

bool has(const std::vector<std::pair<std::string, int>>& pictures, const std::string& name, int frame) {
    return std::find(pictures.begin(), pictures.end(), std::pair{name, frame}) != pictures.end();
}

TEST_F(PicturesAhead, TheGameFromTheTitleAndTheGameOverFromTheGame) {
    make_runner(1);
    load();
    st().board_in_use = 4;
    st().chips_in_use = 2;
    rt().start("TitleScreen");
    frames(5);
    const auto files_before = std::distance(std::filesystem::directory_iterator(data_dir), {});
    const auto game = rehearsed_pictures(rt());
    EXPECT_TRUE(has(game, "spr_boards", 3)) << "the equipped board look";
    for (int level = 0; level <= 10; ++level) EXPECT_TRUE(has(game, "spr_chip_set2", level)) << level;
    EXPECT_FALSE(has(game, "spr_chip_set0", 0)) << "a chip set not equipped";

    rt().start("GameScreen");
    frames(5);
    const auto over = rehearsed_pictures(rt());
    EXPECT_TRUE(std::any_of(over.begin(), over.end(), [](const auto& p) { return p.first == "spr_score_box"; }));

    rt().start("ShopScreen");
    frames(5);
    EXPECT_TRUE(rehearsed_pictures(rt()).empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_dir), {}), files_before) << "the rehearsal saved";
}

}  // namespace
