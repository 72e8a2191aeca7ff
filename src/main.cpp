// The command line: the game in a window, or headless under a script.
#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "app/game.hpp"
#include "command_line.hpp"
#include "platform/sdl/desktop.hpp"

int main(int argc, char** argv) {
    if (answered_help_or_version(argc, argv)) return 0;
    Options o;
    if (auto error = parse(argc, argv, o)) return bad_usage(*error);
    if (o.headless) return run_headless(o, software_shot_writer(art::catalogue()), default_data_dir());
    DesktopOptions d;
    d.data_dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    d.seed = o.seed.value_or(clock_seed());
    d.start = start_choice(o);
    d.sprites = art::catalogue();
    d.sounds = art::sound_catalogue();
    return run_desktop(make_game(), d);
}
