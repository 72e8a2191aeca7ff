// The program as the command line asks: the data folder's lock, the headless run under a
// script, or the window a build brings. main.cpp brings the desktop's; the node build of
// the runner brings none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/command_line.hpp"
#include "platform/headless/runner.hpp"

// What a build brings to the command line.
struct Backends {
    ShotWriter shots;  // the runner's screenshots; null: none in this build
    // The saves' folder without --data-dir, asked for only by a run that plays (finding it
    // may create it, and --help and --version touch nothing).
    std::function<std::string()> default_data_dir;
    std::string help;  // printed by --help after the usage and the screen names
    // Plays in a window; null in a build that only runs headless.
    std::function<int(Game, const Options&, const StartChoice&, std::optional<nlohmann::json> push)> window;
    // Shows a message that ends the program where a player of the window looks (a player
    // who started the game from a desktop menu sees no standard error); null: none.
    std::function<void(const std::string& text)> show_error;
    // What the runner speaks to STACKWELL_SERVER through; null: this build plays offline.
    std::function<std::unique_ptr<HttpRequests>(Log&)> server_http;
};

// Runs the program as the command line asks; returns the exit status.
int run_command_line(int argc, char** argv, const Backends& backends);

// The push event of --push: a JSON object, read whole before anything runs; nothing
// without --push, or with `error` set.
std::optional<nlohmann::json> read_push(const std::string& path, std::string& error);
// What the achievements view lists.
std::vector<AchievementName> achievement_names();
// What the best-scores view calls each leaderboard.
std::vector<AchievementName> leaderboard_names();
// The classic board, which a database of the first version kept in raw points: its row
// takes the classic best of "tallyscore.ini" in `data_dir`, points per move.
LocalGameServices::Rescore classic_rescore(const std::string& data_dir);
