// The nine background looks on a screen, the gradient that follows the view, the
// pictures drawn behind everything, and which texts turn white.
#include <gtest/gtest.h>

#include "kit/game_state.hpp"
#include "kit/theme.hpp"
#include "platform/headless/runner.hpp"

namespace {

// The one screen is registered with an empty setup function, so the gradients and draw commands
// counted below come from apply_theme or from objects a test creates itself.
struct ThemeTest : ::testing::Test {
    std::unique_ptr<HeadlessRunner> runner;
    void SetUp() override {
        Game g;
        g.make_state = [] { return std::make_shared<GameState>(); };
        g.screens["Plain"] = [](Screen&) {};
        g.first_screen = "Plain";
        // The game is moved into the runner, so its state factory and screens have to be filled in
        // before this.
        runner = std::make_unique<HeadlessRunner>(std::move(g), nullptr, 1);
        runner->runtime().start("Plain");
    }
    Screen& screen() { return runner->runtime().screen(); }
    void equip(int bg) {
        // The number goes into the state first because apply_theme is handed only the screen.
        // Called the other way round, it would apply the look equipped before.
        state(runner->runtime()).bg_in_use = bg;
        apply_theme(screen());
    }
};

TEST_F(ThemeTest, EachBackgroundGivesItsLook) {
    struct Case {
        int bg;
        Rgb background;
        // Indexed by picture slot, not by background: 4 shows slot 0, 7 shows slot 1 and 3 shows
        // slot 2.
        std::array<bool, 3> pictures;
        int gradient;  // the look of the GradientBackground, 0 for none
    };
    const Case cases[] = {
        {0, {255, 255, 255}, {false, false, false}, 0}, {1, {37, 37, 37}, {false, false, false}, 0},
        {2, {51, 43, 64}, {false, false, false}, 0},    {3, {255, 255, 255}, {false, false, true}, 0},
        {4, {255, 255, 255}, {true, false, false}, 0},  {5, {255, 255, 255}, {false, false, false}, 5},
        {6, {255, 255, 255}, {false, false, false}, 6}, {7, {255, 255, 255}, {false, true, false}, 0},
        {8, {221, 235, 241}, {false, false, false}, 0},
    };
    // The cases share one screen with no reset between them, so their order matters. Going from 3
    // to 4 must hide slot 2, from 5 to 6 must replace the gradient, and from 6 to 7 must remove
    // it.
    for (const Case& c : cases) {
        // A colour no look uses, so the black expected below shows that apply_theme sets the
        // window each time.
        screen().window = {9, 9, 9};
        equip(c.bg);
        EXPECT_EQ(screen().background, c.background) << "bg " << c.bg;
        EXPECT_EQ(screen().window, (Rgb{0, 0, 0})) << "bg " << c.bg;
        EXPECT_EQ(screen().picture_visible, c.pictures) << "bg " << c.bg;
        const auto gradients = screen().all<GradientBackground>();
        // An assertion rather than an expectation, since gradients[0] is read next and must exist.
        ASSERT_EQ(gradients.size(), c.gradient ? 1u : 0u) << "bg " << c.bg << ": only the last look's gradient is left";
        if (c.gradient) {
            EXPECT_EQ(gradients[0]->look(), c.gradient);
            EXPECT_EQ(gradients[0]->depth, GradientBackground::kDepth);
        }
    }
}

TEST_F(ThemeTest, AGradientLeftByBackgroundFiveGoesWhenOneIsEquipped) {
    equip(5);
    // Equipping the same look twice must not stack a second gradient.
    equip(5);
    EXPECT_EQ(screen().count<GradientBackground>(), 1);
    equip(1);
    EXPECT_EQ(screen().count<GradientBackground>(), 0);
    EXPECT_EQ(screen().background, (Rgb{37, 37, 37}));
}

TEST_F(ThemeTest, TheGradientCoversTheViewWhereverItIsAndLiesBehindEverything) {
    equip(6);
    struct Front : Object {
        std::string_view kind() const override { return "Front"; }
        void on_draw(Canvas& c) override { c.rect({0, 0, 10, 10}, {1, 2, 3}); }
    };
    screen().create<Front>(0, 0);
    // Given as left, top, width and height: the right edge is -106 + 852 = 746, the bottom is
    // -1136 + 1136 = 0, and the two halves meet at -568.
    screen().view = {-106, -1136, 852, 1136};  // wider than the screen, scrolled up a screen
    runner->frames(1);
    const auto cmds = runner->last_frame().commands();
    // Commands are listed in drawing order, back to front: two for the gradient's halves, then the
    // rectangle from Front.
    ASSERT_EQ(cmds.size(), 3u);
    const DrawCommand& upper = cmds[0];
    const DrawCommand& lower = cmds[1];
    ASSERT_EQ(upper.type, DrawCommand::Type::Gradient);
    ASSERT_EQ(lower.type, DrawCommand::Type::Gradient);
    EXPECT_EQ(cmds[2].type, DrawCommand::Type::Rect);
    EXPECT_EQ(upper.box.left, -106);
    EXPECT_EQ(upper.box.right, 746);
    EXPECT_EQ(upper.box.top, -1136);
    EXPECT_EQ(upper.box.bottom, -568);
    EXPECT_EQ(lower.box.top, -568);
    EXPECT_EQ(lower.box.bottom, 0);
    EXPECT_EQ(upper.colour, (Rgb{225, 234, 177}));
    EXPECT_EQ(upper.colour2, (Rgb{224, 88, 88}));
    // The lower half starts with the colour the upper one ends on, so no seam shows where they
    // meet.
    EXPECT_EQ(lower.colour, (Rgb{224, 88, 88}));
    EXPECT_EQ(lower.colour2, (Rgb{106, 74, 74}));
}

TEST_F(ThemeTest, AVisiblePictureIsDrawnFirstAndCoversTheView) {
    equip(4);
    struct Front : Object {
        std::string_view kind() const override { return "Front"; }
        void on_draw(Canvas& c) override { c.rect({0, 0, 10, 10}, {1, 2, 3}); }
    };
    screen().create<Front>(0, 0).depth = 1'000'000'000;  // even the deepest object is in front
    screen().view = {-106, 0, 852, 1136};
    runner->frames(1);
    const auto cmds = runner->last_frame().commands();
    ASSERT_EQ(cmds.size(), 2u);
    const DrawCommand& picture = cmds[0];
    EXPECT_EQ(picture.type, DrawCommand::Type::Sprite);
    EXPECT_EQ(picture.name, "spr_bg_picture0");
    // Scaled to the view's width, keeping its shape, and centred on the view.
    const double cover = 852.0 / 640;
    EXPECT_DOUBLE_EQ(picture.how.xscale, cover);
    EXPECT_DOUBLE_EQ(picture.how.yscale, cover);
    EXPECT_DOUBLE_EQ(picture.x, -106);
    // The scale is 852 / 640 = 1.33125, which makes the picture 1512.3 high in a view of 1136.
    // Half the excess goes above the view, so y is -188.15.
    EXPECT_DOUBLE_EQ(picture.y, (1136 - 1136 * cover) / 2);
}

TEST(ThemedText, WhiteOnTheDarkLooksOnly) {
    const ThemedText headings[] = {ThemedText::best_score, ThemedText::game_over_header, ThemedText::tutorial_done};
    const ThemedText lower[] = {ThemedText::end_reason, ThemedText::power_up_stock};
    for (int bg = 0; bg <= 8; ++bg) {
        const bool dark = bg == 1 || bg == 2 || bg == 7;
        // Background 3 is where the two groups part: headings turn white on it, while the lower
        // texts don't.
        for (ThemedText t : headings) EXPECT_EQ(shows_white(t, bg), dark || bg == 3) << "bg " << bg;
        for (ThemedText t : lower) EXPECT_EQ(shows_white(t, bg), dark) << "bg " << bg;
    }
}

}  // namespace
