/*
 * Carries a command line through to an exit status. run_command_line() answers help and version,
 * parses the options, and sends a replay check off on its own path; otherwise it locks the data
 * folder and goes on to the headless runner or the window hook. Both of those get their game,
 * start screen and push from prepare_launch(), so a bad choice is reported alike. Status 2 stands
 * for unusable input, 1 for a refused replay, a busy folder or a replay that could not be saved.
 */
#include "game/program.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "build_settings.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "registry/registry.hpp"
#include "registry/game_recorder.hpp"
#include "registry/replay_check.hpp"
#include "platform/memory_storage.hpp"
#include "platform/file_storage.hpp"
#include "platform/headless/runner.hpp"
#include "platform/json_text.hpp"
#include "registry/registry.hpp"
#include "services/achievements.hpp"

namespace {

// Printed by --help ahead of the screen list and the build's own help text. The rules it describes
// are enforced in parse(), so a change to one needs the other.
constexpr const char* kUsage =
    "usage: stackwell [--data-dir DIR] [--seed N] [--start SCREEN] [--mode classic|timer] [--push FILE]\n"
    "                 [--trace-latency]\n"
    "       (--mode alone slides from the title straight into a game of that mode;\n"
    "        --push delivers the push event in FILE, a JSON object, as a notification\n"
    "        that launched the game; --trace-latency logs each press's milliseconds\n"
    "        from its event to the present of the first frame that shows it)\n"
    "       stackwell --headless --script FILE|- [--seed N] [--data-dir DIR] [--start SCREEN]\n"
    "                 [--mode classic|timer] [--push FILE] [--local-services] [--record FILE]\n"
    "       (--local-services: the house ads and the services' views answer, as in a window;\n"
    "        --record writes the replay of the run's last finished game to FILE)\n"
    "       stackwell [--headless --script FILE|-] --watch FILE | --watch-id ID [--data-dir DIR]\n"
    "       (opens the Watch screen on the replay in FILE, or on the server's replay ID)\n"
    "       stackwell --replay FILE\n"
    "       (plays the replay in FILE again and prints a dump of its end)\n"
    "       stackwell --help | --version\n";

}  // namespace

// An empty result has two meanings: no path was given, which leaves `error` untouched, or the file
// failed, which fills it. Callers have to look at `error` to tell them apart.
std::optional<nlohmann::json> read_push(const std::string& path, std::string& error) {
    if (path.empty()) return std::nullopt;
    std::string why;
    const std::optional<std::string> text = read_regular_file(path, kMaxJsonBytes + 1, why);
    if (!text) {
        error = "cannot read push file " + path + " (" + why + ")";
        return std::nullopt;
    }
    std::optional<nlohmann::json> event = parse_json(*text, why);
    if (!event) {
        error = "push file " + path + " is not read (" + why + ")";
        return std::nullopt;
    }
    if (!event->is_object()) {
        error = "push file " + path + " does not hold a JSON object";
        return std::nullopt;
    }
    return event;
}

// Pairs each achievement's id with its display name, for the window's services and the headless
// ones alike.
std::vector<AchievementName> achievement_names() {
    std::vector<AchievementName> names;
    for (const auto& a : achievements::all()) names.push_back({a.id, a.name});
    return names;
}

std::vector<AchievementName> leaderboard_names() {
    std::vector<AchievementName> names;
    for (const auto& b : achievements::leaderboards()) names.push_back({b.id, b.name});
    return names;
}

// Pairs the classic leaderboard with a function that loads the saved progress afresh on each call,
// so it sees the best score as last saved. The folder name is captured by value because the
// function outlives this call. A best score of 0 or less gives no value, and the load logs to a
// Log of its own.
LocalGameServices::Rescore classic_rescore(const std::string& data_dir) {
    return {settings::kLeaderboardClassic, [data_dir]() -> std::optional<long long> {
                Log quiet;
                FileStorage storage(data_dir, quiet);
                GameState s;
                SaveFiles(storage).load_progress(s);
                if (s.bestscore <= 0) return std::nullopt;
                return s.bestscore;
            }};
}

// The game, the screen it opens on and the push it is handed, as the command line asks;
// a bad choice leaves its usage message in `error`, before anything runs.
struct Launch {
    Game game;
    StartChoice start;
    std::optional<nlohmann::json> push;
};

// The order matters: the replay bytes are read before start_choice() copies them, and
// open_through_title() changes both the game's title and `o.start` before the start is chosen and
// checked. `error` must be empty on entry, since the push check below takes any text in it as a
// failure.
static std::optional<Launch> prepare_launch(Options& o, std::string& error) {
    if (!o.watch.empty()) {
        std::string why;
        const std::optional<std::string> bytes = read_regular_file(o.watch, kMaxReplayFileBytes + 1, why);
        if (!bytes) {
            error = "cannot read replay " + o.watch + " (" + why + ")";
            return std::nullopt;
        }
        o.watch_bytes = *bytes;
    }
    Launch launch{make_game(), {}, std::nullopt};
    open_through_title(launch.game, o);
    launch.start = start_choice(o);
    if (!can_start(launch.game, launch.start)) {
        error = "no screen named " + o.start;
        return std::nullopt;
    }
    // A missing push is normal, so the message decides, not the empty optional.
    launch.push = read_push(o.push, error);
    if (!error.empty()) return std::nullopt;
    return launch;
}

// What --start takes, for the help: every screen the game has, by its kind.
static std::string screen_list() {
    // The leading line break counts towards the width, so the first line shows at most 87
    // characters and later ones 88.
    std::string line = "\nScreens for --start:";
    std::string text;
    for (const auto& [kind, build] : make_game().screens) {
        // Counts the space before the name: at 80 characters a name of 7 still fits, and one of 8
        // starts a new line.
        if (line.size() + kind.size() + 1 > 88) {
            text += line + "\n";
            // One space here and one before the name indent a continued line by two.
            line = " ";
        }
        line += " " + kind;
    }
    return text + line + "\n";
}

// Takes its own copy of the options because prepare_launch() changes them. The script is read
// before the game is built and parsed before the first screen opens, so a bad line stops the run
// before any command is played.
static int run_headless(Options o, const Backends& backends) {
    // Only a regular file, or standard input, and never more than the caps: a device or a
    // named pipe would never end.
    int fd = 0;
    if (o.script != "-") {
        std::string why;
        fd = open_regular_file(o.script, why);
        // A result of -1 gets its own wording; other negative results keep the reason that
        // open_regular_file() gave.
        if (fd == -1) why = "it does not exist";
        if (fd < 0) return bad_usage("cannot read script " + o.script + " (" + why + ")");
    }
    auto read = read_script(fd);
    // Descriptor 0 is standard input, which was not opened here and so is not closed.
    if (fd != 0) ::close(fd);
    if (auto* bad = std::get_if<ScriptError>(&read)) {
        std::fprintf(stderr, "%s\n", bad->text().c_str());
        return 2;
    }
    const std::string& text = std::get<std::string>(read);
    const std::string data_dir = *o.data_dir;
    auto storage = [&](Log& log) { return std::make_unique<FileStorage>(data_dir, log); };
    std::string error;
    std::optional<Launch> launch = prepare_launch(o, error);
    if (!launch) return bad_usage(error);
    HeadlessRunner runner(std::move(launch->game), storage, o.seed.value_or(clock_seed()), backends.shots,
                          LocalServices{data_dir, o.local_services, achievement_names(), leaderboard_names(),
                                        classic_rescore(data_dir), o.server, backends.server_http});
    // Delivered before the first screen opens, as for a notification that launched the game.
    if (launch->push) runner.notification_file()->deliver(*launch->push);
    // Parsing needs the runner's checks, so it cannot come before the runner is made.
    auto parsed = parse_script(text, runner.checks());
    if (auto* bad_line = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s\n", bad_line->text().c_str());
        return 2;
    }
    open_start(runner.runtime(), launch->start);
    const int status = runner.run(std::get<std::vector<ScriptCommand>>(parsed), std::cout, std::cerr);
    // A failed run returns its own status and leaves the --record file untouched.
    if (status != 0 || o.record.empty()) return status;
    const std::string replay = runner.runtime().game().last_replay(runner.runtime());
    if (replay.empty()) {
        std::fprintf(stderr, "stackwell: no game finished in this run, so there is no replay for %s\n", printable(o.record).c_str());
        return 1;
    }
    std::ofstream out(o.record, std::ios::binary);
    // The flush belongs to the test: a small replay may sit in the stream's buffer, and a full
    // disk would show only when it is written out.
    if (!(out << replay) || !out.flush()) {
        std::fprintf(stderr, "stackwell: cannot write the replay to %s\n", printable(o.record).c_str());
        return 1;
    }
    return 0;
}

// Plays a replay file back headless, with no save file and no folder lock, and prints a
// dump of its end; a refused replay says why on standard error, with status 1.
static int run_replay(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = read_regular_file(path, kMaxReplayFileBytes, why);
    // A file that cannot be read is a usage error with status 2; one that is read but refused
    // gives 1.
    if (!bytes) return bad_usage("cannot read replay " + path + " (" + why + ")");
    const std::optional<Replay> replay = read_replay_file(*bytes, why);
    if (!replay) {
        std::fprintf(stderr, "stackwell: replay %s refused: %s\n", printable(path).c_str(), why.c_str());
        return 1;
    }
    // The game and the callbacks below share this recorder, so the check sees the very game that
    // the replay's inputs play.
    auto recorder = std::make_shared<GameRecorder>();
    // The replay's own seed gives the game the same random numbers, and the saves stay in memory,
    // so the player's folder has no part in the result.
    HeadlessRunner runner(make_game(recorder), [](Log&) { return std::make_unique<MemoryStorage>(); }, replay->seed);
    Runtime& rt = runner.runtime();
    // play_replay() drives the game through these callbacks: one advances a single frame, the
    // others report the last finished game and the frames recorded.
    const ReplayCheck check = play_replay(
        rt, *replay, ReplayCaps{}, [&] { runner.frames(1); }, [&] { return recorder->last_finished(); },
        [&] { return recorder->game_frames(); });
    if (!check.ok()) {
        std::fprintf(stderr, "stackwell: replay %s refused: %s\n", printable(path).c_str(), check.refusal.c_str());
        // For a bug report: the end the replay gives, and the one its inputs play to.
        if (check.refusal == refusals::kEndDiffers)
            std::fprintf(stderr, "stackwell: the replay says %s\nstackwell: its inputs play to %s\n",
                         replay_end_json(ReplayCheck{.mode = replay->mode, .end = replay->end, .frames = replay->end_frame}).dump().c_str(),
                         replay_end_json(check).dump().c_str());
        return 1;
    }
    nlohmann::json dump = runner.dump();
    dump["replay"] = replay_end_json(check);
    std::cout << dump.dump(2) << '\n';
    return 0;
}

// The order of the steps decides what a bad call can touch: help, version, usage errors and
// replays all return before the data folder is chosen or locked.
int run_command_line(int argc, char** argv, const Backends& backends) {
    // A pass of its own ahead of parse(), so that --help works beside mistakes: stackwell --bogus
    // --help prints the help and returns 0.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(screen_list().c_str(), stdout);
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
    // Returns before the lock, so a replay can be checked while the game is running.
    if (!o.replay.empty()) return run_replay(o.replay);
    // An empty variable counts as unset, and a build without an HTTP hook ignores it.
    if (const char* server = std::getenv("STACKWELL_SERVER"); server && *server && backends.server_http) {
        o.server = server;
        if (!o.server.starts_with("http://") && !o.server.starts_with("https://"))
            return bad_usage("STACKWELL_SERVER must be an http:// or https:// address, such as http://127.0.0.1:8080");
        while (o.server.ends_with('/')) o.server.pop_back();
    }
    // One copy of the game at a time on a data folder, the runner included, so that two
    // never save over each other.
    if (!o.data_dir) o.data_dir = backends.default_data_dir();
    // Held by this local until the function returns, so it covers the whole headless run or window
    // session. A temporary would let go at once.
    const FolderLock lock(*o.data_dir);
    if (!lock.held()) {
        // A folder the game cannot use would lose every save; a busy one is another
        // copy's, which this one must not save over.
        const std::string folder = printable(*o.data_dir);
        const std::string refusal =
            lock.busy() ? "Stackwell is already running with the data folder " + folder
                        : "the data folder " + folder + " cannot be used (" + printable(lock.error()) +
                              "); choose another with --data-dir";
        std::fprintf(stderr, "stackwell: %s\n", refusal.c_str());
        // A player who started the game from an icon may see no terminal, so the window build also
        // shows the message; a headless run keeps to standard error.
        if (!o.headless && backends.show_error) backends.show_error(refusal);
        return lock.busy() ? 1 : 2;
    }
    if (o.headless) return run_headless(o, backends);
    if (!backends.window) return bad_usage("this build plays --headless only");
    std::string error;
    // Runs under the lock and before the window hook, so an unknown screen or a bad push file is
    // reported without a window opening.
    std::optional<Launch> launch = prepare_launch(o, error);
    if (!launch) return bad_usage(error);
    return backends.window(std::move(launch->game), o, launch->start, launch->push);
}
