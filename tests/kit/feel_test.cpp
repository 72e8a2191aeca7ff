// A buzz at a merge chain, a refusal and a game over, none while the sound is off; and
// decoration that stands still for a player who asked for less motion, with every rule
// keeping its timing.
#include <gtest/gtest.h>

#include "kit/feel.hpp"
#include "screens/gameover/game_over_buttons.hpp"
#include "screens/gameover/game_over_screen.hpp"
#include "support/game_fixture.hpp"

namespace {

class FeelTest : public GameFixture {
protected:
    std::vector<int> buzzes() {
        std::vector<int> out;
        const nlohmann::json services = runner->dump()["services"];
        for (const auto& b : services["vibrations"]) out.push_back(b["ms"]);
        return out;
    }
};

TEST_F(FeelTest, AChainARefusalAndAGameOverBuzzUnlessTheSoundIsOff) {
    for (int sound : {1, 0}) {
        SCOPED_TRACE("sound " + std::to_string(sound));
        start_game(0);
        st().sound = sound;
        // A 2 dropped on a 2 over a 4: two merges, the second one a chain.
        lay({{1, 0}, {0}, {0}, {3}});
        buzzes();
        move_chip(2, 1);
        const std::vector<int> chain = buzzes();
        // A 16 cannot rest on a 2: refused.
        move_chip(4, 3);
        const std::vector<int> refusal = buzzes();
        rt().goto_screen("GameOverScreen");
        frames(1);
        const nlohmann::json over = runner->dump()["services"];
        if (sound == 1) {
            EXPECT_EQ(chain, std::vector<int>{feel::kChainBuzz}) << "one buzz, for the second merge only";
            EXPECT_EQ(refusal, std::vector<int>{feel::kRefusalBuzz});
            ASSERT_EQ(over["vibrations"].size(), 1u);
            EXPECT_EQ(over["vibrations"][0]["ms"], feel::kGameOverBuzz);
        } else {
            EXPECT_TRUE(chain.empty());
            EXPECT_TRUE(refusal.empty());
            EXPECT_TRUE(over["vibrations"].empty());
        }
        // The game over is read out to a screen reader whatever the sound.
        const ScoreBox* box = screen().first<ScoreBox>();
        ASSERT_TRUE(box);
        ASSERT_EQ(over["announcements"].size(), 1u);
        EXPECT_EQ(over["announcements"][0]["text"], "Game over. Score " + std::to_string(box->goal) + ", best " +
                                                          std::to_string(std::max(box->goal, box->best)) + ".");
    }
}

TEST_F(FeelTest, LessMotionStillsTheBobbingOfferButKeepsItsCount) {
    std::vector<double> lifts[2];
    std::vector<double> counts[2];
    for (int still : {0, 1}) {
        start_game(1);
        runner->device().still = still == 1;
        rt().goto_screen("GameOverScreen");
        frames_until([&] { return screen().first<GameOverOfferButton>() && screen().first<GameOverOfferButton>()->bob > 0; });
        auto* offer = screen().first<GameOverOfferButton>();
        for (int k = 0; k < 60; ++k) {
            frames(1);
            lifts[still].push_back(offer->place_y - offer->y);
            counts[still].push_back(offer->bob);
        }
    }
    EXPECT_GT(*std::max_element(lifts[0].begin(), lifts[0].end()), 9);
    EXPECT_EQ(*std::max_element(lifts[1].begin(), lifts[1].end()), 0);
    EXPECT_EQ(*std::min_element(lifts[1].begin(), lifts[1].end()), 0);
    EXPECT_EQ(counts[0], counts[1]) << "the same frames, the same count";
}

}  // namespace
