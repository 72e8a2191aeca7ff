// The command line: the game in a window, or headless under a script.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/game.hpp"
#include "app/title_screen.hpp"
#include "art/catalogue.hpp"
#include "art/sounds.hpp"
#include "build_settings.hpp"
#include "core/game_state.hpp"
#include "platform/file_storage.hpp"
#include "platform/headless/runner.hpp"
#include "platform/start.hpp"
#include "platform/sdl/desktop.hpp"
#include "services/achievements.hpp"

namespace {

constexpr const char* kUsage =
    "usage: stackwell [--data-dir DIR] [--seed N] [--start SCREEN] [--mode classic|timer] [--push FILE]\n"
    "       (--mode alone slides from the title straight into a game of that mode;\n"
    "        --push delivers the push event in FILE, a JSON object, as a notification\n"
    "        that launched the game)\n"
    "       stackwell --headless --script FILE|- [--seed N] [--data-dir DIR] [--start SCREEN]\n"
    "                 [--mode classic|timer] [--push FILE] [--local-services]\n"
    "       (--local-services: the house ads and the services' views answer, as in a window)\n"
    "       stackwell --help | --version\n";

constexpr const char* kControls =
    "\n"
    "Controls:\n"
    "  mouse or touch   press a column to lift its top chip, press another to drop it\n"
    "  1 to 6           the same on the six columns (the keypad's 1 to 6 too)\n"
    "  Esc              pause a game for the options; back out of the options\n"
    "  R                while a board is dealt, deal a new one; away from a game, start over\n"
    "  F11, Alt+Enter   full screen on and off\n"
    "  Ctrl+Q           quit, as closing the window does\n"
    "\n";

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

// Returns the exit status 2, so that callers can report and leave in one statement.
int bad_usage(const std::string& message) {
    std::fprintf(stderr, "stackwell: %s (try --help)\n", printable(message).c_str());
    return 2;
}

// Returns the message for the first fault found, or nothing when the line is good. After a fault
// `o` may be partly filled. An option given twice keeps its last value.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value, so the loop doesn't read it as an option. The value is taken
        // whatever it looks like: "--script --seed" names a script called "--seed".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--local-services") {
            o.local_services = true;
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--start" || arg == "--seed" ||
                   arg == "--mode" || arg == "--push") {
            auto v = value();
            if (!v) return arg + " needs a value";
            if (arg == "--script") o.script = *v;
            if (arg == "--data-dir") o.data_dir = *v;
            if (arg == "--start") o.start = *v;
            if (arg == "--push") o.push = *v;
            // An empty name would still count as given, and so keep main from filling in the
            // default folder.
            if (arg == "--data-dir" && v->empty()) return "--data-dir needs a folder, not an empty name";
            if (arg == "--seed") {
                std::uint64_t n = 0;
                const char* end = v->data() + v->size();
                // All three tests are needed: an empty value has nothing to read,
                // 18446744073709551616 sets the range error, and "12x" reads 12 but stops before
                // the end. A minus sign is an error for an unsigned number.
                const auto [stop, error] = std::from_chars(v->data(), end, n);
                if (v->empty() || error != std::errc{} || stop != end)
                    return "--seed needs a whole number from 0 to 18446744073709551615, not '" + *v + "'";
                o.seed = n;
            }
            if (arg == "--mode") {
                if (*v == "classic") o.mode = 0;
                else if (*v == "timer") o.mode = 1;
                else return "--mode is classic or timer, not " + *v;
            }
        } else {
            return "unknown option " + arg;
        }
    }
    // These rules look at pairs of options, so they wait until the whole line is read and the
    // order of the options doesn't matter.
    if (o.headless && o.script.empty()) return "--headless needs --script FILE (or - for standard input)";
    if (!o.headless && !o.script.empty()) return "--script goes with --headless";
    if (!o.headless && o.local_services) return "--local-services goes with --headless";
    // With an error code the folder test returns false instead of throwing when the path can't be
    // examined. A missing file passes here and is reported when run_headless opens it.
    std::error_code error;
    if (o.headless && o.script != "-" && std::filesystem::is_directory(o.script, error))
        return "--script needs a file, and " + o.script + " is a folder";
    return std::nullopt;
}

// A mode on its own opens the title already sliding into a game of that mode; the
// title of a later restart is the ordinary one.
void open_through_title(Game& game, Options& o) {
    // A start screen given by name wins over the slide; the mode then takes effect only through
    // start_choice.
    if (o.mode < 0 || !o.start.empty()) return;
    o.start = "TitleScreen";
    // A copy of the builder, taken before the entry is replaced, since the new builder calls it.
    auto build = game.screens.at("TitleScreen");
    // Shared, so that copies of the builder use up the same first time; a flag held by value would
    // start afresh in each copy.
    auto first = std::make_shared<bool>(true);
    game.screens["TitleScreen"] = [build, first, mode = o.mode](Screen& s) {
        build(s);
        // The exchange reads the flag and clears it in one step: the first build slides, later
        // ones don't. The slide starts after build has filled the screen.
        if (std::exchange(*first, false)) start_play_scroll(s, mode);
    };
}

// The start screen and mode of the command line, as every backend opens them.
StartChoice start_choice(const Options& o) {
    StartChoice start{o.start, {}};
    // The mode is captured by value, so the stored function doesn't depend on `o` staying alive.
    if (o.mode >= 0) start.prepare = [mode = o.mode](Runtime& rt) { rt.state().timermode = mode; };
    return start;
}

// The push event of --push: a JSON object, read whole before anything runs.
std::optional<nlohmann::json> read_push(const std::string& path, std::string& error) {
    // Nothing returned with `error` still empty means that no push was asked for. Callers
    // therefore test the error text, not the result.
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read push file " + path;
        return std::nullopt;
    }
    // The last argument turns off exceptions: malformed text gives a discarded value, which is no
    // object, so it ends in the same message as valid JSON such as [1].
    nlohmann::json event = nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
    if (!event.is_object()) {
        error = "push file " + path + " does not hold a JSON object";
        return std::nullopt;
    }
    return event;
}

std::vector<AchievementName> achievement_names() {
    std::vector<AchievementName> names;
    for (const auto& a : achievements::all()) names.push_back({a.id, a.name});
    return names;
}

// The seed when none is given; it differs from run to run, so repeating a game needs --seed.
std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Takes its own copy of the options because open_through_title may change the start screen.
// Script, push file and start screen are checked before the runner is built, and each failure
// returns 2.
int run_headless(Options o) {
    std::string text;
    if (o.script == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(o.script);
        if (!in) return bad_usage("cannot read script " + o.script);
        try {
            text.assign(std::istreambuf_iterator<char>(in), {});
        } catch (const std::exception& e) {  // the stream reports a failed read by throwing
            return bad_usage("cannot read script " + o.script + ": " + e.what());
        }
    }
    std::string push_error;
    const std::optional<nlohmann::json> push = read_push(o.push, push_error);
    if (!push_error.empty()) return bad_usage(push_error);
    const std::string data_dir = o.data_dir.value_or(default_data_dir());
    // Holds data_dir by reference, so data_dir is declared before the runner and outlives it.
    auto storage = [&](Log& log) { return std::make_unique<FileStorage>(data_dir, log); };
    Game game = make_game();
    // Must come before start_choice, which copies the start screen's name that this may set.
    open_through_title(game, o);
    const StartChoice start = start_choice(o);
    // Has to be asked here, as the next statement moves the game into the runner.
    if (!can_start(game, start)) return bad_usage("no screen named " + o.start);
    HeadlessRunner runner(std::move(game), storage, o.seed.value_or(clock_seed()), software_shot_writer(art::catalogue()),
                          LocalServices{data_dir, o.local_services, achievement_names()});
    // Delivered before open_start, so the event is already there when the first screen opens.
    if (push) runner.notification_file()->deliver(*push);
    // Parsing needs the runner's checks, so it can't happen sooner. It still precedes open_start,
    // so a faulty script ends the run before a screen opens.
    auto parsed = parse_script(text, runner.checks());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->text().c_str());
        return 2;
    }
    open_start(runner.runtime(), start);
    return runner.run(std::get<std::vector<ScriptCommand>>(parsed), std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    // A pass of its own ahead of parse, so help and version answer even beside a faulty option,
    // and without taking the folder lock. It looks at values too: "--script --help" prints the
    // help.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kControls, stdout);
            std::printf("Saves live in %s (--data-dir picks another folder).\n", default_data_dir().c_str());
            return 0;
        }
        if (arg == "--version") {
            std::printf("stackwell %s\n", settings::kVersion);
            return 0;
        }
    }
    Options o;
    if (auto error = parse(argc, argv, o)) return bad_usage(*error);
    // One copy of the game at a time on a data folder, the runner included, so that two
    // never save over each other.
    if (!o.data_dir) o.data_dir = default_data_dir();
    // A local of main, so it lasts until the game or the script has finished.
    const FolderLock lock(*o.data_dir);
    if (lock.busy()) {
        std::fprintf(stderr, "stackwell: Stackwell is already running with the data folder %s\n",
                     printable(*o.data_dir).c_str());
        return 1;
    }
    // A lock that is neither busy nor held only warns, and the game goes on; a busy one has
    // already ended the run with status 1.
    if (!lock.held()) std::fprintf(stderr, "stackwell: playing without the folder lock: %s\n", printable(lock.error()).c_str());
    if (o.headless) return run_headless(o);
    std::string push_error;
    const std::optional<nlohmann::json> push = read_push(o.push, push_error);
    if (!push_error.empty()) return bad_usage(push_error);
    Game game = make_game();
    open_through_title(game, o);
    DesktopOptions d;
    d.data_dir = *o.data_dir;
    d.seed = o.seed.value_or(clock_seed());
    d.start = start_choice(o);
    // Checked before run_desktop takes the game, and after open_through_title has settled the
    // start screen.
    if (!can_start(game, d.start)) return bad_usage("no screen named " + o.start);
    d.sprites = art::catalogue();
    d.sounds = art::sound_catalogue();
    d.achievements = achievement_names();
    d.push = push;
    return run_desktop(std::move(game), d);
}
