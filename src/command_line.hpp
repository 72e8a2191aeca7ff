// The command line that every build of the game takes: the options, the data folder's
// lock, and the headless run under a script. main.cpp adds the desktop window; the
// node build of the runner takes the same options, and the page its address's.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/headless/runner.hpp"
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
};

// What a build brings to the command line.
struct Backends {
    HeadlessRunner::ShotWriter shots;  // the runner's screenshots; null: none in this build
    std::string default_data_dir;      // the saves' folder without --data-dir
    std::string help;                  // printed by --help after the usage
    // Plays in a window; null in a build that only runs headless.
    std::function<int(Game, const Options&, const StartChoice&, std::optional<nlohmann::json> push)> window;
};

// Runs the program as the command line asks; returns the exit status.
int run_command_line(int argc, char** argv, const Backends& backends);

// Reads the options; the message says what is wrong with them.
std::optional<std::string> parse(int argc, char** argv, Options& o);
// One line on standard error and exit status 2.
int bad_usage(const std::string& message);
// A mode on its own opens the title already sliding into a game of that mode.
void open_through_title(Game& game, Options& o);
// The start screen and mode of the options, as every backend opens them.
StartChoice start_choice(const Options& o);
std::uint64_t clock_seed();
// The push event of --push: a JSON object, read whole before anything runs; nothing
// without --push, or with `error` set.
std::optional<nlohmann::json> read_push(const std::string& path, std::string& error);
// What the achievements view lists.
std::vector<AchievementName> achievement_names();
