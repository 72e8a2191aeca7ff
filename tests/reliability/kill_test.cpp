// Saves killed with SIGKILL: a child process saves both files without pause and is killed
// at random moments and between every step of a write. After each kill both files parse
// whole, nothing saved before the kill is lost, and the next start leaves no temporary
// file. STACKWELL_SOAK=1 runs many more trials.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "kit/save_files.hpp"
#include "platform/file_storage.hpp"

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

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("stackwell-kill-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // One run of the child, killed by `kill` (given its pid) or by itself; then the checks.
    void trial(const std::function<void(pid_t)>& kill, int kill_write, std::optional<FileStorage::Step> kill_at) {
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_fds[0]);
            save_forever(folder_, pipe_fds[1], kill_write, kill_at);
        }
        ::close(pipe_fds[1]);
        kill(child);
        int status = 0;
        ::waitpid(child, &status, 0);
        Committed c{};
        while (::read(pipe_fds[0], &c, sizeof c) == sizeof c) last_[c.writer] = c.value;
        ::close(pipe_fds[0]);
        ++figures_.trials;
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killed || !intact()) ++figures_.corruptions;
        EXPECT_TRUE(killed) << "the child ended with status " << status;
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

    static int scale() {
        const char* soak = std::getenv("STACKWELL_SOAK");
        return soak && *soak && std::string(soak) != "0" ? 20 : 1;
    }

    fs::path folder_;
    std::array<std::int64_t, kWriters> last_{-1, -1, -1, -1};
    Trials figures_;
};

TEST_F(KillTest, SavesKilledAtAnyMomentStayWholeAndLoseNothing) {
    std::mt19937 rng(16);
    // Between every step of a write, for each of the writers.
    for (int round = 0; round < scale(); ++round)
        for (int write = 1; write <= kWriters; ++write)
            for (auto step : {FileStorage::Step::created, FileStorage::Step::written, FileStorage::Step::synced,
                              FileStorage::Step::closed, FileStorage::Step::renamed, FileStorage::Step::folder_synced})
                trial([](pid_t) {}, write + 4 * round, step);
    const int steps = figures_.trials;
    // At random moments.
    for (int t = 0; t < 60 * scale(); ++t)
        trial(
            [&](pid_t child) {
                ::usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
                ::kill(child, SIGKILL);
            },
            0, std::nullopt);
    std::printf("kill -9 trials: %d (%d between the steps of a write, %d at random moments), corruptions: %d\n",
                figures_.trials, steps, figures_.trials - steps, figures_.corruptions);
    EXPECT_EQ(figures_.corruptions, 0);
}

}  // namespace
