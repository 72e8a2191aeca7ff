// The command line: the game in a window, or headless under a script.
#include <string>

#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "controls_help.hpp"  // kControls, made from the README's controls tables
#include "game/pictures_ahead.hpp"
#include "game/program.hpp"
#include "platform/sdl/desktop.hpp"
#include "platform/services/curl_http.hpp"

// Fills in the hooks that run_command_line() calls and returns its exit status. Nothing opens
// here: the window hook runs only after the options are parsed, the data folder is locked and the
// launch is prepared.
int main(int argc, char** argv) {
    Backends b;
    b.shots = software_shot_writer(art::catalogue());
    b.default_data_dir = default_data_dir;
    b.help = std::string(kControls) + "Saves live in " + data_dir_name() + " (--data-dir picks another folder).\n";
    b.window = [](Game game, const Options& o, const StartChoice& start, std::optional<nlohmann::json> push) {
        DesktopOptions d;
        // run_command_line() has put the default folder into `data_dir` by now, so the optional
        // holds a value.
        d.data_dir = *o.data_dir;
        d.seed = o.seed.value_or(clock_seed());
        d.start = start;
        d.sprites = art::catalogue();
        d.sounds = art::sound_catalogue();
        d.achievements = achievement_names();
        d.leaderboards = leaderboard_names();
        // Reads the best score from the same folder the window saves to.
        d.rescore = classic_rescore(d.data_dir);
        d.push = std::move(push);
        d.trace_latency = o.trace_latency;
        d.pictures_ahead = rehearsed_pictures;
        d.server = o.server;
        return run_desktop(std::move(game), d);
    };
    b.show_error = show_error_box;
    b.server_http = [](Log& log) { return std::make_unique<CurlHttp>(log); };
    return run_command_line(argc, argv, b);
}
