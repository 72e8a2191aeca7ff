// The mix heard in play: real moves of the real game, their sounds at the frames the game
// played them, rendered through the mixer every backend runs with the game's own clips.
// Each role sits where it belongs against the others in context, and the limiter stays
// out of the way of ordinary play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/loudness.hpp"
#include "art/sounds.hpp"
#include "build_settings.hpp"
#include "core/board_builder.hpp"
#include "core/board_clearer.hpp"
#include "platform/mixing.hpp"
#include "support/game_fixture.hpp"

namespace {

constexpr int kRate = 44100;
constexpr int kPerFrame = kRate / settings::kFrameRate;

struct Cue {
    int frame;
    std::string role;
};

struct Heard {
    int start = 0;  // the frame of the first sample
    std::vector<float> mix;
    mixing::Limiter::Figures figures;
    std::size_t sample_of(int frame) const { return static_cast<std::size_t>(std::max(0, frame - start)) * kPerFrame; }
    double peak_dbfs() const {
        float p = 0;
        for (float v : mix) p = std::max(p, std::abs(v));
        return 20 * std::log10(std::max(p, 1e-9f));
    }
    double most_reduction_db() const { return -20 * std::log10(figures.least_gain); }
    // The loudest 400 ms block starting in frames [from, to), in 10 ms steps.
    double loudest(int from, int to) const {
        const std::vector<double> blocks = art::momentary(mix, kRate, kRate / 100);
        double most = -70;
        for (std::size_t n = sample_of(from) / (kRate / 100); n < blocks.size() && n * (kRate / 100) < sample_of(to); ++n)
            most = std::max(most, blocks[n]);
        return most;
    }
    double integrated(int from, int to) const {
        const std::size_t a = std::min(sample_of(from), mix.size()), b = std::min(sample_of(to), mix.size());
        return art::loudness(std::span<const float>(mix).subspan(a, b - a), kRate);
    }
};

// Renders `cues` from frame `from` through the mixer, with a second of ring after the last.
Heard render(const std::vector<Cue>& cues, int from = 0) {
    mixing::Mixer mixer(kRate);
    std::vector<std::string_view> roles(art::sound_roles().begin(), art::sound_roles().end());
    for (std::string_view role : roles) {
        mixer.add_clip(art::synthesise(role, kRate));
    }
    const int last = cues.empty() ? from : cues.back().frame;
    Heard h;
    h.start = from;
    h.mix.resize(static_cast<std::size_t>(last - from + settings::kFrameRate) * kPerFrame);
    std::size_t next = 0;
    while (next < cues.size() && cues[next].frame < from) ++next;
    for (int f = from; f < last + settings::kFrameRate; ++f) {
        for (; next < cues.size() && cues[next].frame <= f; ++next) {
            const auto it = std::find(roles.begin(), roles.end(), cues[next].role);
            if (it != roles.end()) mixer.play(static_cast<int>(it - roles.begin()), art::voicing(*it));
        }
        mixer.render(h.mix.data() + h.sample_of(f), kPerFrame);
    }
    h.figures = mixer.figures();
    return h;
}

class MixInPlay : public GameFixture {
protected:
    std::vector<Cue> cues;
    int frame = 0;
    void listen() {
        cues.clear();
        runner->audio().take();
        each_frame = [this] {
            ++frame;
            for (const auto& s : runner->audio().take()) cues.push_back({frame, s["name"].get<std::string>()});
        };
    }
    int first(std::string_view role) const {
        for (const Cue& c : cues)
            if (c.role == role) return c.frame;
        return -1;
    }
    void report(const char* what, const Heard& h, int from, int to) const {
        std::printf("%-28s peak %6.2f dBFS, bus %6.2f dBFS, limiter %4.1f dB on %4.1f %%, %6.2f LUFS, loudest 400 ms %6.2f\n",
                    what, h.peak_dbfs(), 20 * std::log10(h.figures.bus_peak), h.most_reduction_db(),
                    100.0 * double(h.figures.limited) / double(h.sample_of(to) - h.sample_of(from)),
                    h.integrated(from, to), h.loudest(from, to));
    }
};

TEST_F(MixInPlay, AMergingDropLeavesTheLimiterIdleAndAChainBarelyTouchesIt) {
    start_game(0);
    lay({{1}, {1}});
    listen();
    move_chip(2, 1);
    frames(30);
    const Heard one = render(cues, cues.front().frame);
    report("a merging drop", one, cues.front().frame, cues.back().frame + 20);
    EXPECT_EQ(one.figures.limited, 0) << one.most_reduction_db() << " dB";

    lay({{7, 6, 5, 4, 3, 2, 1}, {1}});
    listen();
    move_chip(2, 1);
    frames(30);
    ASSERT_EQ(std::count_if(cues.begin(), cues.end(), [](const Cue& c) { return c.role.starts_with("merge"); }), 7);
    const int from = first("drop");
    const Heard chain = render(cues, from);
    report("a seven-merge chain", chain, from, first("merge7") + 22);
    EXPECT_LE(chain.peak_dbfs(), -1.0);
    EXPECT_LT(chain.most_reduction_db(), 3.0);
    // Its length: from the drop until the last note has rung out.
    const int last_note = first("merge7");
    const double length = double(chain.sample_of(last_note) - chain.sample_of(from)) +
                          double(art::synthesise("merge7", kRate).size());
    EXPECT_LT(double(chain.figures.limited), 0.3 * length);
}

TEST_F(MixInPlay, TheDealIsAQuietPatterUnderAMerge) {
    make_runner(1);
    load();
    listen();
    st().scroll = 1;
    rt().start("GameScreen");
    frames_until([&] { return !screen().exists<BoardBuilder>(); });
    std::vector<std::string> knocks;
    for (const Cue& c : cues) knocks.push_back(c.role);
    ASSERT_GE(knocks.size(), 20u);
    const Heard deal = render(cues, cues.front().frame);
    report("the deal", deal, cues.front().frame, cues.back().frame + 10);
    std::sort(knocks.begin(), knocks.end());
    EXPECT_GE(std::unique(knocks.begin(), knocks.end()) - knocks.begin(), 4) << "one knock hammered";

    lay({{1}, {1}});
    listen();
    move_chip(2, 1);
    frames(30);
    const Heard move = render(cues, cues.front().frame);
    report("a merging move", move, cues.front().frame, cues.back().frame + 20);
    EXPECT_LT(deal.integrated(deal.start, cues.back().frame + 10) + 4,
              move.integrated(move.start, cues.back().frame + 20));
}

TEST_F(MixInPlay, TheFanfareCrownsItsChainAndTheSweepStaysUnderIt) {
    start_game(1);
    // Seven merges into a 2048, with chips left on the board for the sweep after it.
    lay({{9, 8, 7, 6, 5, 4, 3}, {3}, {2, 1, 0}, {4, 2, 1}, {6, 5, 0}, {3, 1}});
    listen();
    move_chip(2, 1);
    frames_until([&] { return screen().exists<BoardClearer>(); }, 600);
    frames_until([&] { return !screen().exists<BoardClearer>(); }, 600);
    const int crown = first("2048"), drop = first("drop"), sweep = first(art::sweep_sound(1, 15));
    ASSERT_GT(crown, 0);
    ASSERT_GT(sweep, crown);
    const Heard h = render(cues, drop - 30);
    report("a chain into a 2048", h, drop, crown);
    report("its fanfare", h, crown, crown + 60);
    report("the sweep after it", h, sweep, cues.back().frame + 20);
    const double chain = h.loudest(drop - 24, crown - 23), fanfare = h.loudest(crown, crown + 60);
    std::printf("the chain's loudest 400 ms %.2f LUFS, the fanfare's %.2f\n", chain, fanfare);
    EXPECT_GE(fanfare, chain + 2);
    EXPECT_LT(h.loudest(sweep, cues.back().frame), fanfare);
    EXPECT_LE(h.peak_dbfs(), -1.0);
}

// The seven-merge chain the page is measured by (tests/web/sound_test.mjs cues the same
// plays into the page's mix, at the same samples, and expects the same loudness): the
// frames of a chain the game played, from its drop, 0.1 s into the render, each play at
// the first 128-sample block at or after it, as the page's worklet starts them.
TEST(PageChain, MeasuresAsThePageMustToo) {
    constexpr double kPageChainLufs = -14.86;  // the page's test expects this, within 1 LU
    const std::vector<std::pair<int, std::string_view>> chain{
        {0, "drop"},    {2, "merge"},   {4, "merge2"},  {6, "merge3"}, {8, "merge4"},
        {10, "merge5"}, {12, "merge6"}, {14, "merge7"}, {15, "tap"}};
    mixing::Mixer mixer(kRate);
    const auto roles = art::sound_roles();
    for (std::string_view role : roles) {
        mixer.add_clip(art::synthesise(role, kRate));
    }
    std::vector<float> mix(static_cast<std::size_t>(1.5 * kRate) / 128 * 128);
    std::size_t next = 0;
    for (std::size_t at = 0; at < mix.size(); at += 128) {
        for (; next < chain.size() && std::lround((0.1 + chain[next].first / 60.0) * kRate) <= long(at); ++next) {
            const auto role = std::find(roles.begin(), roles.end(), chain[next].second);
            mixer.play(static_cast<int>(role - roles.begin()), art::voicing(*role));
        }
        mixer.render(mix.data() + at, 128);
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    std::printf("the page's chain, rendered natively: peak %.2f dBFS, %.2f LUFS\n", 20 * std::log10(peak), art::loudness(mix, kRate));
    EXPECT_LE(20 * std::log10(peak), -1.0);
    EXPECT_NEAR(art::loudness(mix, kRate), kPageChainLufs, 0.2);
}

}  // namespace
