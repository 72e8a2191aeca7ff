/*
 * Turns the arguments into an Options, then the Options into the screen and state the game opens
 * with. parse() fills the fields first and checks combinations after the loop, so the order of
 * options does not matter. open_through_title() may then set the start screen, which
 * start_choice() reads, so it has to run first.
 */
#include "game/command_line.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/headless/script.hpp"
#include "screens/title/title_screen.hpp"

int bad_usage(const std::string& message) {
    std::fprintf(stderr, "stackwell: %s (try --help)\n", printable(message).c_str());
    return 2;
}

std::optional<std::string> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read a value as an
        // option. Whatever follows is taken, even if it begins with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--local-services") {
            o.local_services = true;
        } else if (arg == "--trace-latency") {
            o.trace_latency = true;
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--start" || arg == "--seed" ||
                   arg == "--mode" || arg == "--push" || arg == "--record" || arg == "--replay" || arg == "--watch" ||
                   arg == "--watch-id") {
            auto v = value();
            if (!v) return arg + " needs a value";
            if (arg == "--script") o.script = *v;
            if (arg == "--data-dir") o.data_dir = *v;
            if (arg == "--start") o.start = *v;
            if (arg == "--push") o.push = *v;
            if (arg == "--record") o.record = *v;
            if (arg == "--replay") o.replay = *v;
            if (arg == "--watch") o.watch = *v;
            if (arg == "--watch-id") o.watch_id = *v;
            if ((arg == "--record" || arg == "--replay" || arg == "--watch") && v->empty())
                return arg + " needs a file, not an empty name";
            if (arg == "--data-dir" && v->empty()) return "--data-dir needs a folder, not an empty name";
            if (arg == "--seed") {
                std::uint64_t n = 0;
                const char* end = v->data() + v->size();
                const auto [stop, error] = std::from_chars(v->data(), end, n);
                // The whole text must be the number: 12x stops before the end, -1 does not parse
                // as unsigned, and 18446744073709551616 is out of range.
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
    if (!o.replay.empty()) {
        // Three arguments are the program name, --replay and its file, so anything more is
        // refused.
        if (argc != 3) return "--replay FILE needs no other option";
        return std::nullopt;
    }
    if (!o.watch.empty() || !o.watch_id.empty()) {
        if (!o.watch.empty() && !o.watch_id.empty()) return "--watch and --watch-id each open a replay: give one";
        if (!o.start.empty() || o.mode >= 0) return "--watch opens the Watch screen; it goes without --start and --mode";
    }
    if (!o.record.empty() && !o.headless) return "--record goes with --headless";
    if (o.headless && o.script.empty()) return "--headless needs --script FILE (or - for standard input)";
    if (!o.headless && !o.script.empty()) return "--script goes with --headless";
    if (!o.headless && o.local_services) return "--local-services goes with --headless";
    if (o.headless && o.trace_latency) return "--trace-latency goes with a window, not --headless";
    // With an error code the folder test does not throw; a path that cannot be examined counts as
    // no folder here, and opening the script reports it later.
    std::error_code error;
    if (o.headless && o.script != "-" && std::filesystem::is_directory(o.script, error))
        return "--script needs a file, and " + o.script + " is a folder";
    return std::nullopt;
}

// The title of a later restart is the ordinary one.
void open_through_title(Game& game, Options& o) {
    // With --start as well, the named screen opens directly and start_choice() alone sets the
    // mode.
    if (o.mode < 0 || !o.start.empty()) return;
    o.start = screens::kTitle;
    std::function<void(Screen&)>& title = game.screens.at(std::string(screens::kTitle));
    auto first = std::make_shared<bool>(true);
    // Wraps the title's own builder, copied before it is replaced. The flag is shared because
    // copies of a std::function would otherwise each hold their own and could each start the
    // scroll.
    title = [build = title, first, mode = o.mode](Screen& s) {
        build(s);
        if (std::exchange(*first, false)) start_play_scroll(s, mode);
    };
}

// The prepare functions capture copies, so they do not depend on `o` staying alive. A mode of -1
// leaves the state's mode alone.
StartChoice start_choice(const Options& o) {
    if (!o.watch.empty() || !o.watch_id.empty())
        return {std::string(screens::kWatch), [bytes = o.watch_bytes, id = o.watch_id](Runtime& rt) {
                    state(rt).watch_replay = bytes;
                    state(rt).watch_id = id;
                }};
    StartChoice start{o.start, {}};
    if (o.mode >= 0) start.prepare = [mode = o.mode](Runtime& rt) { state(rt).timermode = mode; };
    return start;
}

// Used where --seed is absent, so such runs normally differ from each other.
std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

