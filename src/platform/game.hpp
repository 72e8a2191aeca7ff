// Game: what a game brings to the runtime: its record, its screens, and how the runner
// dumps and sets the record. The platform holds the record and never reads it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class Runtime;
class Screen;

// The game-wide record of one run. The game derives its own and reaches it from its
// objects; to the platform it is only something to make, keep and hand back.
class Record {
public:
    virtual ~Record() = default;
};

struct Game {
    std::function<std::shared_ptr<Record>()> make_state;
    // Builds a screen of a kind: runs its opening and creates its first objects.
    std::map<std::string, std::function<void(Screen&)>, std::less<>> screens;
    std::string first_screen;
    std::function<nlohmann::json(const Runtime&)> describe_state;
    // Sets a numeric field of a record by name; false when there is no such field or it
    // cannot hold the value (a fraction for a whole-number field, a number beyond its range).
    std::function<bool(Record&, std::string_view field, double value)> set_field;
    // The runner's `place`: empty a column (1..6) and stack chips of the given levels in it.
    std::function<void(Runtime&, int column, const std::vector<int>& levels)> place;
    // Loads the save files as start-up does, before the runner opens a screen directly.
    std::function<void(Runtime&)> load_saves;
    // Creates the run-long service objects on the first screen of a run opened directly,
    // before that screen's own objects (start-up makes them itself).
    std::function<void(Screen&)> start_services;
    // What the game does when the player quits: the window closed, SIGTERM or SIGINT, the
    // app sent to the background, the page hidden. The run may end right after it, or
    // (sent to the background) go on later. May be empty.
    std::function<void(Runtime&)> quit;
    // Fits the current screen to the display again: the display turned or was resized,
    // or a kept screen came back. May be empty.
    std::function<void(Runtime&)> fit_display;
};
