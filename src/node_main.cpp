// The headless runner built for node by em++: the same game as the native runner, so
// that both give the same dump for the same script, seed and saves.
#include "command_line.hpp"

int main(int argc, char** argv) {
    if (answered_help_or_version(argc, argv)) return 0;
    Options o;
    if (auto error = parse(argc, argv, o)) return bad_usage(*error);
    if (!o.headless) return bad_usage("this build runs --headless only");
    return run_headless(o, nullptr, "stackwell-data");
}
