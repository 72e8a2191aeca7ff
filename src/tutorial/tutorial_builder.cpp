/*
 * Scrolls the view to rest, then starts the build; the finished deal brings the first prompt.
 */
#include "tutorial/tutorial_builder.hpp"

#include "platform/runtime.hpp"
#include "tutorial/prompts.hpp"

void TutorialBuilder::scroll_in() {
    Screen& s = screen();
    const double rest = s.rest_y;
    if (s.view.y >= rest) return;
    s.view.y += 50;
    // Snapping hides any overshoot of the 50-unit steps.
    if (s.view.y >= rest - 1) {
        s.view.y = rest;
        move = kBuild;
    }
}

void TutorialBuilder::on_dealt() {
    screen().create<FirstPrompt>(0, 0).str = "Match the numbers";
}
