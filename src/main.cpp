// The command line: the game in a window, or headless under a script.
#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "command_line.hpp"
#include "platform/sdl/desktop.hpp"

int main(int argc, char** argv) {
    Backends b;
    b.shots = software_shot_writer(art::catalogue());
    b.default_data_dir = default_data_dir();
    b.window = [](Game game, const Options& o, const StartChoice& start) {
        DesktopOptions d;
        d.data_dir = *o.data_dir;
        d.seed = o.seed.value_or(clock_seed());
        d.start = start;
        d.sprites = art::catalogue();
        d.sounds = art::sound_catalogue();
        return run_desktop(std::move(game), d);
    };
    return run_command_line(argc, argv, b);
}
