// The headless runner built for node by em++: the same game as the native runner, so
// that both give the same dump for the same script, seed and saves.
#include "game/program.hpp"

int main(int argc, char** argv) {
    Backends b;
    b.default_data_dir = [] { return std::string("stackwell-data"); };
    return run_command_line(argc, argv, b);
}
