#include "tutorial/tutorial_builder.hpp"

#include "kit/display_scaler.hpp"
#include "platform/runtime.hpp"
#include "tutorial/prompts.hpp"

void TutorialBuilder::scroll_in() {
    Screen& s = screen();
    const double rest = resting_view_y(s.height, s.view);
    if (s.view.y >= rest) return;
    s.view.y += 50;
    if (s.view.y >= rest - 1) {
        s.view.y = rest;
        move = kBuild;
    }
}

void TutorialBuilder::on_dealt() {
    screen().create<FirstPrompt>(0, 0).str = "Match the numbers";
}
