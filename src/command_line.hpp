// The command line that every build of the game takes: the options, and the headless
// run under a script. main.cpp adds the desktop window; the browser and node builds
// take the same options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless/runner.hpp"
#include "platform/start.hpp"

struct Options {
    bool headless = false;
    std::string script;
    std::optional<std::uint64_t> seed;
    std::string data_dir;
    std::string start;
    int mode = -1;
};

// --help or --version anywhere: prints the answer, and the program exits with 0.
bool answered_help_or_version(int argc, char** argv);
// Reads the options; the message says what is wrong with them.
std::optional<std::string> parse(int argc, char** argv, Options& o);
// One line on standard error and exit status 2.
int bad_usage(const std::string& message);
// The start screen and mode of the command line, as every backend opens them.
StartChoice start_choice(const Options& o);
std::uint64_t clock_seed();
// Runs the script of o.script; `default_dir` holds the saves without --data-dir.
int run_headless(const Options& o, HeadlessRunner::ShotWriter shots, const std::string& default_dir);
