// The desktop backend's entry points: the game in a real window, and screenshots of
// recorded frames through SDL's software renderer (no window, no display needed).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio.hpp"
#include "platform/display_list.hpp"
#include "platform/runtime.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/sprites.hpp"
#include "platform/start.hpp"

struct DesktopOptions {
    std::string data_dir;  // where the save files live
    std::uint64_t seed = 0;
    StartChoice start;
    SpriteCatalogue sprites;  // the art to paint
    SoundCatalogue sounds;    // the clips to play
    int frames = 0;           // 0: until the player closes the window; else stop after so many
    std::vector<AchievementName> achievements;  // what the achievements view lists
    std::vector<AchievementName> leaderboards;  // what the best-scores view calls each board
    LocalGameServices::Rescore rescore;         // a board an older database kept in another unit
    std::optional<nlohmann::json> push;         // a push event that launched the game
    bool trace_latency = false;                 // log each press's time to its first present
    // The pictures (sprite names and frames) of the screen the player can reach next from
    // the current one, painted ahead while the screen is still; may be empty.
    std::function<std::vector<std::pair<std::string, int>>(const Runtime&)> pictures_ahead;
    std::string server;                         // the game services online; empty: the local ones
};

// Opens the window and plays until the player closes it. Returns the exit status; a
// display that cannot be opened gives a one-line message on standard error and 1, an
// unknown start screen 2.
int run_desktop(Game game, const DesktopOptions& options);

// Writes a PNG of a recorded frame, the size of its view, with the game's art and font.
ShotWriter software_shot_writer(SpriteCatalogue sprites);

// A message box titled "Stackwell" with `text` and an OK button, shown before any window
// opens; it returns once the player closes it. Without a display it shows nothing.
void show_error_box(const std::string& text);

// The platform's data folder for the save files (SDL_GetPrefPath, which creates it).
std::string default_data_dir();
// The name of that folder, for the help, found without creating anything: where SDL puts
// it on Linux ($XDG_DATA_HOME, else ~/.local/share), or its description elsewhere.
std::string data_dir_name();
