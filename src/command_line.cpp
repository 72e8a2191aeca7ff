/*
 * Turns the program's arguments into one run of the game and its exit status. After --help and
 * --version have had their say, the options are parsed, the data folder is locked, and control
 * goes to the headless runner with its script or to the backend's window. Both ways prepare the
 * game in the same order: open_through_title may fill in o.start, start_choice then copies it, and
 * can_start checks the copy before the game is moved away. Mistakes in the options or in the files
 * they name end with status 2 before any screen is opened.
 */
#include "command_line.hpp"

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
#include "build_settings.hpp"
#include "core/game_state.hpp"
#include "platform/file_storage.hpp"
#include "platform/headless/runner.hpp"
#include "platform/start.hpp"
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

}  // namespace

int bad_usage(const std::string& message) {
    // The message may quote an argument as the user typed it, so it passes through printable on
    // its way to the terminal.
    std::fprintf(stderr, "stackwell: %s (try --help)\n", printable(message).c_str());
    return 2;
}

// Reads from left to right, so a repeated option keeps its last value. It stops at the first
// mistake and leaves `o` partly filled, so the caller must not use `o` after a message.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps `i` onto the value, so that the loop does not read it again as an option. Whatever
        // comes next is taken: in "--start --headless" the start screen is named "--headless".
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
            if (arg == "--data-dir" && v->empty()) return "--data-dir needs a folder, not an empty name";
            if (arg == "--seed") {
                std::uint64_t n = 0;
                const char* end = v->data() + v->size();
                const auto [stop, error] = std::from_chars(v->data(), end, n);
                // from_chars stops at the first character it cannot use, so the number counts only
                // when `stop` is at the end. "12x" stops at the x, "-1" fails because an unsigned
                // number takes no sign, and 18446744073709551616 is out of range.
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
    // Options may come in any order, so the rules between them wait until all have been read.
    if (o.headless && o.script.empty()) return "--headless needs --script FILE (or - for standard input)";
    if (!o.headless && !o.script.empty()) return "--script goes with --headless";
    if (!o.headless && o.local_services) return "--local-services goes with --headless";
    std::error_code error;
    // Opening a folder as a stream succeeds on some systems and fails only at the read, hence the
    // test up front. With the error code, a path that cannot be examined counts as no folder, and
    // run_headless reports it when it fails to open.
    if (o.headless && o.script != "-" && std::filesystem::is_directory(o.script, error))
        return "--script needs a file, and " + o.script + " is a folder";
    return std::nullopt;
}

// The title of a later restart is the ordinary one.
void open_through_title(Game& game, Options& o) {
    // A negative mode means that --mode was not given. Beside an explicit --start the mode still
    // reaches the game, through start_choice.
    if (o.mode < 0 || !o.start.empty()) return;
    o.start = "TitleScreen";
    auto build = game.screens.at("TitleScreen");
    // The flag is shared, so copies of the builder agree on whether the first title has been
    // built. The exchange yields true once; after that the builder makes a plain title.
    auto first = std::make_shared<bool>(true);
    game.screens["TitleScreen"] = [build, first, mode = o.mode](Screen& s) {
        build(s);
        if (std::exchange(*first, false)) start_play_scroll(s, mode);
    };
}

StartChoice start_choice(const Options& o) {
    StartChoice start{o.start, {}};
    // Without --mode `prepare` stays empty. The mode is captured by value, so the callback does
    // not depend on `o` staying alive.
    if (o.mode >= 0) start.prepare = [mode = o.mode](Runtime& rt) { rt.state().timermode = mode; };
    return start;
}

std::optional<nlohmann::json> read_push(const std::string& path, std::string& error) {
    // This leaves `error` untouched, which is how a caller tells an absent push from one that
    // failed: both return nothing.
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read push file " + path;
        return std::nullopt;
    }
    // The final false turns exceptions off. Broken JSON then gives a discarded value, which is no
    // object either, so the test below catches it along with arrays and plain numbers.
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

// Stands in when --seed is absent; a run that has to be repeated needs the option.
std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

static int run_headless(Options o, const Backends& backends) {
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
    const std::string data_dir = o.data_dir.value_or(backends.default_data_dir);
    // The factory holds a reference to data_dir, which is declared before the runner and therefore
    // outlives it.
    auto storage = [&](Log& log) { return std::make_unique<FileStorage>(data_dir, log); };
    Game game = make_game();
    open_through_title(game, o);
    const StartChoice start = start_choice(o);
    if (!can_start(game, start)) return bad_usage("no screen named " + o.start);
    std::string push_error;
    const std::optional<nlohmann::json> push = read_push(o.push, push_error);
    if (!push_error.empty()) return bad_usage(push_error);
    HeadlessRunner runner(std::move(game), storage, o.seed.value_or(clock_seed()), backends.shots,
                          LocalServices{data_dir, o.local_services, achievement_names()});
    // Delivered before open_start, so the event is already there when the first screen opens.
    if (push) runner.notification_file()->deliver(*push);
    // Parsing needs the runner's checks, so it follows the runner's construction, but it comes
    // before open_start: a script with an error never opens a screen.
    auto parsed = parse_script(text, runner.checks());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s\n", error->text().c_str());
        return 2;
    }
    open_start(runner.runtime(), start);
    return runner.run(std::get<std::vector<ScriptCommand>>(parsed), std::cout, std::cerr);
}

int run_command_line(int argc, char** argv, const Backends& backends) {
    // A pass of its own, ahead of parsing and the lock: "--bogus --help" still prints the usage
    // and returns 0, even while another copy is running.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(backends.help.c_str(), stdout);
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
    if (!o.data_dir) o.data_dir = backends.default_data_dir;
    // The lock is a local of this function, and both ways of playing are called within its scope,
    // so it lasts as long as the game does.
    const FolderLock lock(*o.data_dir);
    // A busy folder gives status 1, apart from the 2 of a bad command line. A lock that fails for
    // another reason only brings the warning below, and play goes on.
    if (lock.busy()) {
        std::fprintf(stderr, "stackwell: Stackwell is already running with the data folder %s\n",
                     printable(*o.data_dir).c_str());
        return 1;
    }
    if (!lock.held()) std::fprintf(stderr, "stackwell: playing without the folder lock: %s\n", printable(lock.error()).c_str());
    if (o.headless) return run_headless(o, backends);
    if (!backends.window) return bad_usage("this build plays --headless only");
    Game game = make_game();
    open_through_title(game, o);
    const StartChoice start = start_choice(o);
    if (!can_start(game, start)) return bad_usage("no screen named " + o.start);
    std::string push_error;
    const std::optional<nlohmann::json> push = read_push(o.push, push_error);
    if (!push_error.empty()) return bad_usage(push_error);
    return backends.window(std::move(game), o, start, push);
}
