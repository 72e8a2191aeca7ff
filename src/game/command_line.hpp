// The options that every build of the game takes: the command line's, and the page's
// address's. program.hpp runs them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime.hpp"
#include "platform/start.hpp"

struct Options {
    bool headless = false;
    std::string script;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> data_dir;
    std::string start;
    int mode = -1;
    std::string push;
    bool local_services = false;
    bool trace_latency = false;
    std::string record;  // --record: where the replay of the run's last finished game goes
    std::string replay;  // --replay: the replay to play back
    // --watch FILE or --watch-id ID (the page's ?replay=ID): the Watch screen opens on the
    // replay in FILE (read into `watch_bytes` before the run) or the server's replay ID.
    std::string watch, watch_id, watch_bytes;
    // STACKWELL_SERVER: the game services' server, "http://HOST:PORT" with no trailing
    // slash; empty plays with the local providers.
    std::string server;
};

// Reads the options; the message says what is wrong with them.
std::optional<std::string> parse(int argc, char** argv, Options& o);
// One line on standard error and exit status 2.
int bad_usage(const std::string& message);
// A mode on its own opens the title already sliding into a game of that mode.
void open_through_title(Game& game, Options& o);
// The start screen and mode of the options, as every backend opens them.
StartChoice start_choice(const Options& o);
std::uint64_t clock_seed();
