// Saves killed with SIGKILL: a child process saves both files without pause and is killed
// at random moments and between every step of a write. After each kill both files parse
// whole, nothing saved before the kill is lost, and the next start leaves no temporary
// file. Other children buy power-ups and every look in the real shop: no kill ever leaves
// coins taken for what was not saved. Another plays a kept game, resumed from the title:
// no kill loses it. STACKWELL_SOAK=1 runs many more trials.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "build_settings.hpp"
#include "kit/save_files.hpp"
#include "platform/file_storage.hpp"
#include "registry/saved_game.hpp"
#include "screens/title/title_screen.hpp"
#include "support/screen_helpers.hpp"
#include "support/shop_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// What the child saves, in turn: the coins, the timer best, a stock and the whole record.
constexpr int kWriters = 4;

struct Committed {
    std::int32_t writer;
    std::int64_t value;
};

std::int64_t saved_value(const GameState& s, int writer) {
    switch (writer) {
        case 0: return s.stars;
        case 1: return s.bestscore2;
        case 2: return s.pu_freezer;
        default: return s.board_in_use + 10 * s.chips_in_use;
    }
}

// The child: loads what is there, then saves ever larger values until it is killed; each
// save that returned true is reported on `out`. With `kill_at` set it kills itself after
// that step of its `kill_write`-th write.
[[noreturn]] void save_forever(const fs::path& folder, int out, int kill_write,
                               std::optional<FileStorage::Step> kill_at) {
    Log log;
    FileStorage storage(folder, log);
    int writes = 0;
    if (kill_at)
        storage.set_step_hook([&](FileStorage::Step s) {
            if (writes == kill_write && s == *kill_at) ::raise(SIGKILL);
        });
    SaveFiles saves(storage);
    GameState s;
    saves.load(s);
    for (std::int64_t i = 1;; ++i) {
        const int writer = static_cast<int>(i % kWriters);
        bool ok = false;
        ++writes;
        switch (writer) {
            case 0: s.stars = add_count(s.stars, 1), ok = saves.write_stars(s); break;
            case 1: s.bestscore2 += 1, ok = saves.write_best_score2(s); break;
            case 2: s.pu_freezer = add_count(s.pu_freezer, 1), ok = saves.write_power_up(s, SaveFiles::PowerUp::freezer); break;
            default:
                // The equipped codes cycle through 0..99 as one number the record holds whole.
                s.board_in_use = (s.board_in_use + 1) % 10;
                if (s.board_in_use == 0) s.chips_in_use = (s.chips_in_use + 1) % 10;
                ok = saves.write_unlocks(s);
        }
        if (!ok) ::_exit(3);
        const Committed c{writer, saved_value(s, writer)};
        if (::write(out, &c, sizeof c) != sizeof c) ::_exit(4);
    }
}

struct Trials {
    int trials = 0;
    int corruptions = 0;
};

// Runs `child` in a process of its own, which reports each save it made as a Record on the
// descriptor it is given and never returns; `kill` ends it (given its pid) unless it kills
// itself. Each report reaches `seen`, in order. True when SIGKILL ended the child.
template <class Record>
bool killed_child(const std::function<void(int out)>& child, const std::function<void(pid_t)>& kill,
                  const std::function<void(const Record&)>& seen) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(pipe_fds[0]);
        child(pipe_fds[1]);
        ::_exit(5);
    }
    ::close(pipe_fds[1]);
    kill(pid);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Record r{};
    while (::read(pipe_fds[0], &r, sizeof r) == sizeof r) seen(r);
    ::close(pipe_fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int scale() {
    const char* soak = std::getenv("STACKWELL_SOAK");
    return soak && *soak && std::string(soak) != "0" ? 20 : 1;
}

constexpr FileStorage::Step kSteps[] = {FileStorage::Step::created, FileStorage::Step::written,
                                        FileStorage::Step::synced,  FileStorage::Step::closed,
                                        FileStorage::Step::renamed, FileStorage::Step::folder_synced};

// One trial of a fixture: the child killed by `kill` (given its pid), or by itself at
// write number `kill_write` (0: none) and step `kill_at`.
using Trial = std::function<void(const std::function<void(pid_t)>& kill, int kill_write,
                                 std::optional<FileStorage::Step> kill_at)>;

// The trials of a kill test: a kill between every step of each of the first `writes`
// writes (as many more each round of a soak), then `random` kills each round at random
// moments `from_us` to `to_us` into the child's run. Returns the trials between steps.
int kill_everywhere(const Trial& trial, int writes, int random, int from_us, int to_us, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int round = 0; round < scale(); ++round)
        for (int write = 1; write <= writes; ++write)
            for (auto step : kSteps) trial([](pid_t) {}, write + writes * round, step);
    const int steps = scale() * writes * static_cast<int>(std::size(kSteps));
    for (int t = 0; t < random * scale(); ++t)
        trial(
            [&](pid_t child) {
                ::usleep(std::uniform_int_distribution<int>(from_us, to_us)(rng));
                ::kill(child, SIGKILL);
            },
            0, std::nullopt);
    return steps;
}

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("stackwell-kill-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // One run of the child, killed by `kill` (given its pid) or by itself; then the checks.
    void trial(const std::function<void(pid_t)>& kill, int kill_write, std::optional<FileStorage::Step> kill_at) {
        const bool killed = killed_child<Committed>(
            [&](int out) { save_forever(folder_, out, kill_write, kill_at); }, kill,
            [&](const Committed& c) { last_[c.writer] = c.value; });
        ++figures_.trials;
        if (!killed || !intact()) ++figures_.corruptions;
    }

    // Both files parse whole and hold at least what was last reported saved (the write
    // in flight may have landed too), and a new start leaves no temporary file.
    bool intact() {
        Log log;
        FileStorage storage(folder_, log);
        bool ok = true;
        for (const char* file : {kUnlockFile, kProgressFile}) {
            if (!fs::exists(folder_ / file)) continue;
            const IniDoc doc = storage.read(file);
            EXPECT_TRUE(doc.complete()) << file;
            ok = ok && doc.complete();
        }
        for (const auto& e : fs::directory_iterator(folder_)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.find(".tmp") == std::string::npos) << name << " left after a start";
            EXPECT_TRUE(!name.ends_with(".bak")) << name << ": a save the game wrote itself needs no copy";
            ok = ok && name.find(".tmp") == std::string::npos && !name.ends_with(".bak");
        }
        GameState s;
        SaveFiles(storage).load_progress(s);
        IniDoc unlocks = storage.read(kUnlockFile);
        s.pu_freezer = static_cast<int>(decode_number(unlocks.get_string("u", "puf", "MA==")).value_or(-1));
        s.board_in_use = static_cast<int>(unlocks.get_number("u", "biu", 0));
        s.chips_in_use = static_cast<int>(unlocks.get_number("u", "ciu", 0));
        for (int w = 0; w < kWriters; ++w) {
            if (last_[w] < 0) continue;
            const std::int64_t on_disk = saved_value(s, w);
            // The record's codes wrap at 100: the one in flight may be 0 after 99.
            const bool held = on_disk == last_[w] || on_disk == (w == 3 ? (last_[w] + 1) % 100 : last_[w] + 1);
            EXPECT_TRUE(held) << "writer " << w << ": saved " << last_[w] << ", found " << on_disk;
            ok = ok && held;
            last_[w] = on_disk;  // the next child starts from what is there
        }
        return ok;
    }

    fs::path folder_;
    std::array<std::int64_t, kWriters> last_{-1, -1, -1, -1};
    Trials figures_;
};

TEST_F(KillTest, SavesKilledAtAnyMomentStayWholeAndLoseNothing) {
    // Between every step of a write, for each of the writers; then at random moments.
    const int steps = kill_everywhere([&](auto&&... a) { trial(a...); }, kWriters, 60, 0, 30000, 16);
    std::printf("kill -9 trials: %d (%d between the steps of a write, %d at random moments), corruptions: %d\n",
                figures_.trials, steps, figures_.trials - steps, figures_.corruptions);
    EXPECT_EQ(figures_.corruptions, 0);
}

// The shop's buys, killed: a child buys five Freezer uses for 10 coins again and again in
// the real shop (earning 100 coins whenever it runs short), and after each kill the files
// never show coins taken for uses that were not saved. A buy saves the uses first and the
// coins second, so a kill between the two can only give uses away.
class ShopKillTest : public ShopFixture {
protected:
    struct Bought {
        std::int64_t stars;
        std::int64_t freezers;
    };

    [[noreturn]] void buy_forever(int out, int kill_write, std::optional<FileStorage::Step> kill_at) {
        Game game = make_game();
        game.screens["ShopScreen"] = shop_screen(video);
        FileStorage* files = nullptr;
        const auto dir = data_dir;
        runner = std::make_unique<HeadlessRunner>(
            std::move(game),
            [&](Log& log) {
                auto storage = std::make_unique<FileStorage>(dir, log);
                files = storage.get();
                return storage;
            },
            1);
        load_saves(rt());
        st().tut = 1;
        st().room_prev = "TitleScreen";
        rt().start("ShopScreen");
        open_tab<PowerUpsTab>();
        settle();
        int writes = 0;
        if (kill_at)
            files->set_step_hook([&](FileStorage::Step s) {
                if (s == FileStorage::Step::created) ++writes;
                if (writes == kill_write && s == *kill_at) ::raise(SIGKILL);
            });
        auto report = [&] {
            const Bought b{st().stars, st().pu_freezer};
            if (::write(out, &b, sizeof b) != sizeof b) ::_exit(4);
        };
        for (;;) {
            if (st().stars < 10) {
                st().stars += 100;
                if (!SaveFiles(rt().storage()).write_stars(st())) ::_exit(3);
            } else {
                press_buy();
            }
            report();
        }
    }

    // The files after a kill, against the last state the child reported whole.
    bool fair() {
        Log log;
        FileStorage storage(data_dir, log);
        GameState s;
        SaveFiles(storage).load_progress(s);
        const IniDoc unlocks = storage.read(kUnlockFile);
        const std::int64_t freezers = decode_number(unlocks.get_string("u", "puf", "MA==")).value_or(-1);
        const bool ok = freezers >= last_.freezers && freezers <= last_.freezers + 5 &&
                        s.stars >= last_.stars - 10 && s.stars <= last_.stars + 100 &&
                        (s.stars >= last_.stars || freezers == last_.freezers + 5);
        EXPECT_TRUE(ok) << "reported " << last_.stars << " coins and " << last_.freezers << " Freezers; the files hold "
                        << s.stars << " and " << freezers;
        last_ = {s.stars, freezers};  // the next child starts from what is there
        return ok;
    }

    void trial(const std::function<void(pid_t)>& kill, int kill_write, std::optional<FileStorage::Step> kill_at) {
        const bool killed = killed_child<Bought>([&](int out) { buy_forever(out, kill_write, kill_at); }, kill,
                                                 [&](const Bought& b) { last_ = b; });
        ++figures_.trials;
        if (!killed || !fair()) ++figures_.corruptions;
    }

    Bought last_{9, 0};  // a first start's coins
    Trials figures_;
};

TEST_F(ShopKillTest, NoKillLeavesCoinsTakenForUsesThatWereNotSaved) {
    // Between every step of each write of the first buys (a buy is two writes, and the
    // first start earns once); then at random moments.
    const int steps = kill_everywhere([&](auto&&... a) { trial(a...); }, 6, 20, 20000, 120000, 5);
    std::printf("shop kill -9 trials: %d (%d between the steps of a write, %d at random moments), coins lost: %d\n",
                figures_.trials, steps, figures_.trials - steps, figures_.corruptions);
    EXPECT_EQ(figures_.corruptions, 0);
}

// The shop's look buys, killed: a child buys every chip set, board and background in turn
// (earning 100 coins whenever it runs short), and after each kill the files never show
// coins taken for a look they do not hold. The unlock record is the first file a buy
// replaces, so a kill between its two writes can only give the look away.
class LookKillTest : public ShopFixture {
protected:
    struct Looks {
        std::int64_t stars;
        std::int64_t owned;
    };

    // How many looks beyond those every player has the unlock record holds.
    static std::int64_t owned_looks(const IniDoc& unlocks) {
        std::int64_t owned = 0;
        for (int k = 1; k <= 9; ++k)
            for (const std::string& key : {"b" + std::to_string(k), "c" + std::to_string(k), "bg" + std::to_string(k)})
                if (key != "b8" && key != "b9" && key != "c9" && key != "bg9")
                    owned += decode_number(unlocks.get_string("u", key, "MA==")).value_or(0) == 1;
        return owned;
    }

    [[noreturn]] void buy_looks_forever(int out, int kill_write, std::optional<FileStorage::Step> kill_at) {
        Game game = make_game();
        game.screens["ShopScreen"] = shop_screen(video);
        FileStorage* files = nullptr;
        const auto dir = data_dir;
        runner = std::make_unique<HeadlessRunner>(
            std::move(game),
            [&](Log& log) {
                auto storage = std::make_unique<FileStorage>(dir, log);
                files = storage.get();
                return storage;
            },
            1);
        load_saves(rt());
        st().tut = 1;
        st().room_prev = "TitleScreen";
        rt().start("ShopScreen");
        int writes = 0;
        if (kill_at)
            files->set_step_hook([&](FileStorage::Step s) {
                if (s == FileStorage::Step::created) ++writes;
                if (writes == kill_write && s == *kill_at) ::raise(SIGKILL);
            });
        auto report = [&] {
            const Looks l{st().stars, owned_looks(files->read(kUnlockFile))};
            if (::write(out, &l, sizeof l) != sizeof l) ::_exit(4);
        };
        auto buy_through = [&] {
            settle();
            for (int k = 0; k < 9; ++k) {
                swipe(400, 300);
                settle();
                if (!buy_button() || buy_button()->face != BuyButton::buy) continue;
                if (st().stars < shop().price) {
                    st().stars += 100;
                    if (!SaveFiles(rt().storage()).write_stars(st())) ::_exit(3);
                    report();
                }
                press_buy();
                report();
            }
        };
        open_tab<ChipSetsTab>();
        buy_through();
        open_tab<BoardsTab>();
        buy_through();
        open_tab<BackgroundsTab>();
        buy_through();
        for (;;) ::pause();  // everything is bought: the kill ends it
    }

    bool fair() {
        Log log;
        FileStorage storage(data_dir, log);
        GameState s;
        SaveFiles(storage).load_progress(s);
        const std::int64_t owned = owned_looks(storage.read(kUnlockFile));
        const bool ok = owned >= last_.owned && owned <= last_.owned + 1 && s.stars <= last_.stars + 100 &&
                        (s.stars >= last_.stars || owned == last_.owned + 1);
        EXPECT_TRUE(ok) << "reported " << last_.stars << " coins and " << last_.owned << " looks; the files hold "
                        << s.stars << " and " << owned;
        last_ = {s.stars, owned};
        return ok;
    }

    void trial(const std::function<void(pid_t)>& kill, int kill_write, std::optional<FileStorage::Step> kill_at) {
        const bool killed = killed_child<Looks>([&](int out) { buy_looks_forever(out, kill_write, kill_at); }, kill,
                                                [&](const Looks& l) { last_ = l; });
        ++figures_.trials;
        if (!killed || !fair()) ++figures_.corruptions;
        std::filesystem::remove_all(data_dir);  // each trial buys from the start
        std::filesystem::create_directories(data_dir);
        last_ = {9, 0};
    }

    Looks last_{9, 0};
    Trials figures_;
};

TEST_F(LookKillTest, NoKillLeavesCoinsTakenForALookThatWasNotSaved) {
    // The first buy: its two writes (record, coins) after the start's own, and the earning;
    // then at random moments.
    const int steps = kill_everywhere([&](auto&&... a) { trial(a...); }, 6, 12, 20000, 250000, 11);
    std::printf("look buy kill -9 trials: %d (%d between the steps of a write, %d at random moments), coins lost: %d\n",
                figures_.trials, steps, figures_.trials - steps, figures_.corruptions);
    EXPECT_EQ(figures_.corruptions, 0);
}

// A game played and killed, again and again: each child continues the kept game from the
// title's play button, reports the moves it has once a move has settled (and at once after
// the resume), and plays on, never merging, until it is killed. After each kill "game.json" is whole and
// holds at least the moves last reported, so neither a crash during play nor one right
// after a resume loses the game.
class ResumeKillTest : public ScreensFixture {
protected:
    [[noreturn]] void play_forever(int out, std::uint64_t seed) {
        launch(seed);
        run_until_screen("TitleScreen");
        tap_on<PlayButton>();
        run_until_screen("GameScreen");
        frames_until([&] { return !screen().exists<BoardBuilder>(); });
        auto report = [&](std::int64_t moves) {
            if (::write(out, &moves, sizeof moves) != sizeof moves) ::_exit(4);
        };
        report(st().moves);
        ::usleep(100000);  // the player looks at the board a while: a kill may come now
        std::mt19937 rng(static_cast<std::uint32_t>(seed));
        for (;;) {
            const int from = std::uniform_int_distribution<int>(1, 6)(rng);
            const int to = std::uniform_int_distribution<int>(1, 6)(rng);
            const std::vector<int> lifted = column_levels(from), onto = column_levels(to);
            // Only moves the rules take, and none that merges: a game that ended (its last
            // 2048) has nothing left to keep, and the trials are about a game in progress.
            if (from == to || lifted.empty() || onto.size() >= 7 || (!onto.empty() && onto.back() <= lifted.back()))
                continue;
            move_chip(from, to);
            frames(settings::kFrameRate);
            report(st().moves);
        }
    }

    // The kept classic game's moves, or -1 for none; false when the file is not whole.
    bool kept_moves(std::int64_t& moves) {
        moves = -1;
        std::ifstream in(data_dir / kSavedGameFile, std::ios::binary);
        if (!in) return true;
        const SavedGamesFile file = saved_games_from_json(std::string(std::istreambuf_iterator<char>(in), {}));
        if (!file.dropped.empty()) return false;
        if (file.games[0]) moves = file.games[0]->moves;
        return true;
    }
};

TEST_F(ResumeKillTest, NoKillDuringPlayOrRightAfterAResumeLosesTheGame) {
    std::mt19937 rng(23);
    int trials = 0, lost = 0;
    std::int64_t last = -1;
    for (int t = 0; t < 16 * scale(); ++t) {
        const bool killed = killed_child<std::int64_t>(
            [&](int out) { play_forever(out, 100 + static_cast<std::uint64_t>(t)); },
            [&](pid_t child) {
                ::usleep(std::uniform_int_distribution<int>(t % 4 == 0 ? 1000 : 50000, 400000)(rng));
                ::kill(child, SIGKILL);
            },
            [&](const std::int64_t& moves) { last = moves; });
        std::int64_t on_disk = -1;
        const bool whole = kept_moves(on_disk);
        const bool held = whole && on_disk >= last;
        EXPECT_TRUE(held) << "trial " << t << ": reported " << last << " moves kept; the file holds " << on_disk;
        ++trials;
        if (!killed || !held) ++lost;
        last = on_disk;
    }
    std::printf("resumed game kill -9 trials: %d, games lost: %d\n", trials, lost);
    EXPECT_EQ(lost, 0);
}

}  // namespace
