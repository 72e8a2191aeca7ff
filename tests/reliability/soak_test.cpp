// The random-input soak: every screen the game registers, in both modes, played by random
// taps, drags and keys for many seeds. Nothing may crash (the sanitizer build turns any
// undefined behaviour into a crash), no game may hang, and coins, stocks and owned items
// change only through the rules that change them. STACKWELL_SOAK=1 plays far longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "platform/file_storage.hpp"
#include "platform/headless/runner.hpp"
#include "platform/start.hpp"
#include "registry/registry.hpp"

namespace {

namespace fs = std::filesystem;

// This long under random input without a change of screen or of the record is a hang (a
// board that waits for ever, a screen with no way out).
constexpr int kHangFrames = 3000;

bool soaking() {
    const char* soak = std::getenv("STACKWELL_SOAK");
    return soak && *soak && std::string(soak) != "0";
}

// The real storage, counting how often the unlock file is read: every start-up load and
// every shop re-read goes through that read, and after it the file is the authority.
class CountingStorage : public Storage {
public:
    CountingStorage(const fs::path& folder, Log& log, int& loads) : files_(folder, log), loads_(loads) {}
    IniDoc read(const std::string& name) override {
        if (name == kUnlockFile) ++loads_;
        return files_.read(name);
    }
    bool write(const std::string& name, const IniDoc& doc) override { return files_.write(name, doc); }
    std::optional<std::string> back_up(const std::string& name) override { return files_.back_up(name); }
    std::optional<std::string> read_text(const std::string& name) override { return files_.read_text(name); }
    bool write_text(const std::string& name, std::string_view bytes) override { return files_.write_text(name, bytes); }

private:
    FileStorage files_;
    int& loads_;
};

// The counts that only rules may change.
struct Holdings {
    std::int64_t stars = 0;
    std::array<int, 3> stocks{};
    std::vector<int> owned;

    static Holdings of(const GameState& s) {
        Holdings h{s.stars, {s.pu_freezer, s.pu_popper, s.pu_booster}, {}};
        h.owned.insert(h.owned.end(), s.u_b.begin(), s.u_b.end());
        h.owned.insert(h.owned.end(), s.u_c.begin(), s.u_c.end());
        h.owned.insert(h.owned.end(), s.u_bg.begin(), s.u_bg.end());
        h.owned.push_back(s.u_UE);
        return h;
    }
};

struct Figures {
    long frames = 0;
    int runs = 0;
    int faults = 0;
};

class Soak {
public:
    Soak(const std::string& screen, int mode, std::uint64_t seed)
        : folder_(fs::temp_directory_path() / ("stackwell-soak-" + std::to_string(::getpid()) + "-" + screen +
                                               std::to_string(mode) + "-" + std::to_string(seed))),
          rng_(seed), seed_(seed), screen_(screen), mode_(mode) {
        fs::remove_all(folder_);
        runner_ = std::make_unique<HeadlessRunner>(
            make_game(), [this](Log& log) { return std::make_unique<CountingStorage>(folder_, log, loads_); }, seed,
            nullptr, LocalServices{folder_, true, {}});  // the house ads answer, as in a window
        open_start(runner_->runtime(), StartChoice{screen, [mode](Runtime& rt) { state(rt).timermode = mode; }});
    }
    ~Soak() {
        runner_.reset();
        fs::remove_all(folder_);
    }

    // Plays `frames` frames of random input; returns the faults found.
    int play(int frames) {
        Runtime& rt = runner_->runtime();
        int faults = 0;
        std::string last_look;
        int unchanged = 0;
        int overlay_frames = 0;
        const GameState* last = nullptr;
        std::optional<Holdings> trusted;
        int loads_seen = loads_;
        std::string last_kind;
        for (int f = 0; f < frames; ++f) {
            random_input(rt);
            runner_->frames(1);
            const GameState& s = state(rt);
            if (&s != last) trusted.reset();  // a restarted program: nothing known until it loads
            last = &s;
            const Holdings now = Holdings::of(s);
            // The unlock file is read by every writer of it too; a read in the frame a
            // screen opened is that screen's load (start-up's, or the shop's re-read).
            const std::string kind(rt.screen().kind());
            const bool loaded = loads_ != loads_seen && kind != last_kind;
            loads_seen = loads_;
            last_kind = kind;
            faults += check_ranges(s, f);
            if (trusted && !loaded) faults += check_changes(*trusted, now, kind, f);
            if (trusted && loaded) faults += check_reload(*trusted, now, f);
            if (loaded || trusted) trusted = now;

            if (f % 30 == 29) {
                // Progress is any change of screen, of the record (a move, a purchase, a
                // setting) or of the kinds on the screen (a shop tab, a popup): left alone,
                // every screen but a running clock keeps them still. A dump is taken on the
                // way, as tests take them.
                nlohmann::json d = runner_->dump();
                std::string look = d["screen"].dump() + d["kept"].dump() + d["state"].dump();
                for (const auto& o : d["objects"]) look += o["kind"].get<std::string>();
                visited_.insert(d["screen"].get<std::string>());
                unchanged = look == last_look ? unchanged + 30 : 0;
                last_look = look;
                // An open overlay (a house video, the achievements) takes every input until
                // its own close is found, which random taps may take a while to do; only
                // one that stays open for minutes is a hang.
                overlay_frames = runner_->overlays().any() ? overlay_frames + 30 : 0;
                if (overlay_frames > 0) unchanged = 0;
                if (overlay_frames >= 6 * kHangFrames) {
                    ADD_FAILURE() << where(f) << ": an overlay stayed open for " << overlay_frames << " frames";
                    return faults + 1;
                }
                if (unchanged >= kHangFrames) {
                    if (const char* path = std::getenv("STACKWELL_SOAK_DUMP")) std::ofstream(path) << d.dump(1);
                    ADD_FAILURE() << where(f) << ": nothing changed for " << unchanged << " frames on "
                                  << rt.screen().kind();
                    return faults + 1;
                }
            }
        }
        return faults;
    }

private:
    std::string where(int frame) const {
        return "start " + screen_ + ", mode " + std::to_string(mode_) + ", seed " + std::to_string(seed_) + ", frame " +
               std::to_string(frame);
    }

    void random_input(Runtime& rt) {
        const Box view{rt.screen().view.x, rt.screen().view.y, rt.screen().view.x + rt.screen().view.w,
                       rt.screen().view.y + rt.screen().view.h};
        auto point = [&]() -> Vec2 {
            return {std::uniform_real_distribution<double>(view.left - 20, view.right + 20)(rng_),
                    std::uniform_real_distribution<double>(view.top - 20, view.bottom + 20)(rng_)};
        };
        const int roll = std::uniform_int_distribution<int>(0, 99)(rng_);
        if (touching_) {
            if (roll < 30) rt.input(TouchMoved{point()});
            else if (roll < 60) rt.input(TouchEnded{point()}), touching_ = false;
        } else if (roll < 12) {
            rt.input(TouchBegan{point()});
            touching_ = true;
        } else if (roll == 12) {
            static const char* const keys[] = {"R", "Up", "Escape", "Down", "Space", "Return", "a"};
            rt.input(KeyPressed{keys[std::uniform_int_distribution<int>(0, 6)(rng_)]});
        }
    }

    int check_ranges(const GameState& s, int frame) {
        int faults = 0;
        auto expect = [&](bool ok, const std::string& what) {
            if (ok) return;
            ++faults;
            ADD_FAILURE() << where(frame) << ": " << what;
        };
        expect(s.stars >= 0 && s.stars <= kMaxCount, "coins " + std::to_string(s.stars));
        for (int stock : {s.pu_freezer, s.pu_popper, s.pu_booster})
            expect(stock >= 0 && stock <= kMaxCount, "a stock of " + std::to_string(stock));
        for (int flag : Holdings::of(s).owned) expect(flag == 0 || flag == 1, "a flag of " + std::to_string(flag));
        return faults;
    }

    // Within a run: an owned item stays owned, a stock falls by one use at a time and
    // rises only in the shop, coins fall only in the shop.
    int check_changes(const Holdings& before, const Holdings& now, std::string_view screen, int frame) {
        int faults = 0;
        const bool shop = screen == "ShopScreen";
        auto expect = [&](bool ok, const std::string& what) {
            if (ok) return;
            ++faults;
            ADD_FAILURE() << where(frame) << " on " << screen << ": " << what;
        };
        for (std::size_t k = 0; k < now.owned.size(); ++k)
            expect(now.owned[k] >= before.owned[k], "item " + std::to_string(k) + " was lost");
        for (std::size_t k = 0; k < 3; ++k) {
            expect(shop || now.stocks[k] <= before.stocks[k], "a stock rose outside the shop");
            expect(now.stocks[k] >= before.stocks[k] - 1, "a stock fell by more than one use");
        }
        expect(shop || now.stars >= before.stars,
               "coins fell outside the shop: " + std::to_string(before.stars) + " to " + std::to_string(now.stars));
        return faults;
    }

    // The shop's re-read of the unlock file finds every item and every stock as the run
    // left them: they are saved the moment they change. (Coins won in a game are saved
    // only at its end.)
    int check_reload(const Holdings& before, const Holdings& now, int frame) {
        int faults = 0;
        for (std::size_t k = 0; k < now.owned.size(); ++k)
            if (now.owned[k] < before.owned[k]) {
                ++faults;
                ADD_FAILURE() << where(frame) << ": item " << k << " was lost when the file was read again";
            }
        if (now.stocks != before.stocks) {
            ++faults;
            ADD_FAILURE() << where(frame) << ": the stocks changed when the file was read again, from " << before.stocks[0]
                          << "/" << before.stocks[1] << "/" << before.stocks[2] << " to " << now.stocks[0] << "/"
                          << now.stocks[1] << "/" << now.stocks[2];
        }
        return faults;
    }

    fs::path folder_;
    std::mt19937_64 rng_;
    std::uint64_t seed_;
    std::string screen_;
    int mode_;
    int loads_ = 0;
    bool touching_ = false;
    std::unique_ptr<HeadlessRunner> runner_;

public:
    std::set<std::string> visited_;
};

TEST(Soak, RandomInputOnEveryScreenInBothModesNeverCrashesHangsOrMintsCoins) {
    const int seeds = soaking() ? 40 : 2;
    const int frames = soaking() ? 60000 : 5000;
    Figures figures;
    std::set<std::string> visited;
    const char* only = std::getenv("STACKWELL_SOAK_ONLY");  // one screen, when chasing a fault
    for (const auto& [screen, build] : make_game().screens)
        for (int mode : {0, 1})
            if (!only || screen == only)
            for (int seed = 1; seed <= seeds; ++seed) {
                Soak soak(screen, mode, static_cast<std::uint64_t>(seed) * 7919 + mode);
                figures.faults += soak.play(frames);
                figures.frames += frames;
                figures.runs += 1;
                visited.insert(soak.visited_.begin(), soak.visited_.end());
            }
    std::string screens;
    for (const std::string& kind : visited) screens += " " + kind;
    std::printf("soak: %d runs, %ld frames, %d faults; screens seen:%s\n", figures.runs, figures.frames,
                figures.faults, screens.c_str());
    EXPECT_EQ(figures.faults, 0);
}

}  // namespace
