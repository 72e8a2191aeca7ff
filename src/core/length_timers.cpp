/*
 * Counts frames in GameState while the game screen is showing, so time spent on other screens,
 * such as the shop, is left out. Each timer resets its count on creation, sends one report and
 * then removes itself.
 */
#include "core/length_timers.hpp"

#include <string>

#include "core/star.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

void GameLengthTimer::on_create() { state(*this).gametime = 0; }

void GameLengthTimer::on_begin_frame() {
    const std::string& screen_kind = screen().kind();
    if (screen_kind == screens::kGame) {
        state(*this).gametime += 1;
    } else if (screen_kind == screens::kGameOver) {
        runtime().analytics().event("Length of one game",
                                    "game length was " + std::to_string(whole_minutes(state(*this).gametime)) + " minutes");
        remove();
    }
}

void BoardLengthTimer::on_create() { state(*this).cointime = 0; }

void BoardLengthTimer::on_begin_frame() {
    const std::string& screen_kind = screen().kind();
    if (screen_kind == screens::kGame) state(*this).cointime += 1;
    // Rounds down: 7199 frames give 1 minute.
    const std::string minutes = std::to_string(whole_minutes(state(*this).cointime));
    // Tested first and on whatever screen, so a board with a Star reports its 2048 even at game
    // over, and never sends both reports.
    if (screen().exists<Star>()) {
        runtime().analytics().event("Length to 2048", "New board to 2048 in " + minutes + " minutes");
        remove();
    } else if (screen_kind == screens::kGameOver) {
        runtime().analytics().event("Length to gameover", "New board to gameover in " + minutes + " minutes");
        remove();
    }
}
