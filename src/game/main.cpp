// The command line: the game in a window, or headless under a script.
#include <string>

#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "game/program.hpp"
#include "platform/sdl/desktop.hpp"
#include "platform/services/curl_http.hpp"

namespace {

constexpr const char* kControls =
    "\n"
    "Controls:\n"
    "  mouse or touch   press a column to lift its top chip, press another to drop it\n"
    "  Left, Right      in a game, move the column cursor\n"
    "  Return, Space    in a game, tap the cursor's column (Down too); elsewhere, press\n"
    "                   the focused button\n"
    "  1 to 6           move the cursor to that column and tap it (the keypad's too)\n"
    "  F, B, P          the Freezer, the Booster, the Popper (timer games)\n"
    "  Tab, Shift+Tab   move the focus over a screen's buttons (the arrows too; in the\n"
    "                   shop Left and Right swipe the carousel)\n"
    "  Esc              pause a game for the options; back out of the options, the shop\n"
    "  R                while a board is dealt, deal a new one; away from a game, start over\n"
    "  F11, Alt+Enter   full screen on and off\n"
    "  Ctrl+Q           quit, as closing the window does\n"
    "\n"
    "Game controller (the first one used):\n"
    "  d-pad, left stick     the arrows; A is Return, B is Esc\n"
    "  Start                 pause a game; elsewhere, back\n"
    "  X, Y, right shoulder  the Freezer, the Booster, the Popper (timer games)\n"
    "  shoulders             in the shop, the tab to either side\n"
    "\n";

}  // namespace

int main(int argc, char** argv) {
    Backends b;
    b.shots = software_shot_writer(art::catalogue());
    b.default_data_dir = default_data_dir();
    b.help = std::string(kControls) + "Saves live in " + b.default_data_dir + " (--data-dir picks another folder).\n";
    b.window = [](Game game, const Options& o, const StartChoice& start, std::optional<nlohmann::json> push) {
        DesktopOptions d;
        d.data_dir = *o.data_dir;
        d.seed = o.seed.value_or(clock_seed());
        d.start = start;
        d.sprites = art::catalogue();
        d.sounds = art::sound_catalogue();
        d.achievements = achievement_names();
        d.leaderboards = leaderboard_names();
        d.push = std::move(push);
        d.trace_latency = o.trace_latency;
        d.server = o.server;
        return run_desktop(std::move(game), d);
    };
    b.show_error = show_error_box;
    b.server_http = [](Log& log) { return std::make_unique<CurlHttp>(log); };
    return run_command_line(argc, argv, b);
}
