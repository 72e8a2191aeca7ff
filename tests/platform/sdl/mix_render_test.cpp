// The game's own mix rendered offline: SdlAudio on SDL's disk driver, with each play cued
// against the samples the mixer has made so far, so that a chain sounds at chain speed
// exactly as the game's frames would start it. Whatever the game throws at the mix, no
// sample reaches full scale, and a lone merge is as loud as it has always been.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>

#include "art/loudness.hpp"
#include "art/sounds.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kRate = SdlAudio::kSampleRate;

struct Cue {
    double at;  // seconds
    std::string_view role;
};

// Plays the cues that are due as the mixer starts each buffer, on the audio thread.
struct Cues {
    SdlAudio* audio;
    std::vector<Cue> cues;
    double seconds;
    std::size_t next = 0;
    long long rendered = 0;
    std::atomic<bool> done{false};

    static void due(void* data, Uint8*, int bytes) {
        Cues& c = *static_cast<Cues*>(data);
        const double now = double(c.rendered) / kRate;
        while (c.next < c.cues.size() && c.cues[c.next].at <= now) c.audio->play(c.cues[c.next++].role);
        if (c.rendered == 0) c.rendered = 1;  // the first buffer starts the clock
        c.rendered += bytes / static_cast<int>(sizeof(float));
        if (now >= c.seconds) c.done = true;
    }
};

// What the game's mixer plays for `cues` over `seconds`, as SDL's disk driver wrote it.
std::vector<float> render(std::vector<Cue> cues, double seconds) {
    std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    const std::filesystem::path dir = make_temp_dir("stackwell-mix");
    const std::string file = (dir / "mix.f32").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as it mixes
    {
        Log log;
        SdlAudio audio(art::sound_catalogue(), log);
        EXPECT_TRUE(audio.open()) << "the disk driver does not open";
        Cues c{&audio, std::move(cues), seconds};
        Mix_HookMusic(Cues::due, &c);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!c.done && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(c.done) << "the disk driver stopped mixing";
        Mix_HookMusic(nullptr, nullptr);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<float> out;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) out.push_back(s);
    std::filesystem::remove_all(dir);
    return out;
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// A drop's merges, one every two frames as a merged chip falls onto the next, from `at`.
std::vector<Cue> chain(double at, int merges) {
    std::vector<Cue> c{{at - kFrame * 8, "drop"}};
    for (int m = 1; m <= merges; ++m) c.push_back({at + 2 * kFrame * (m - 1), art::merge_sound(m)});
    return c;
}

TEST(MixRender, NothingTheGamePlaysReachesFullScale) {
    std::vector<Cue> into_2048 = chain(0.2, 6);
    into_2048.push_back({0.2 + 12 * kFrame, "2048"});
    std::vector<Cue> sweep{{0.1, "2048"}};
    for (int step = 1; step <= 42; ++step) sweep.push_back({0.1 + (15 + 5 * (step - 1)) * kFrame, art::sweep_sound(step, 42)});
    std::vector<Cue> six_at_once;
    for (int m = 1; m <= 6; ++m) six_at_once.push_back({0.1, art::merge_sound(m)});
    std::vector<Cue> merging_drop{{0.1, "drop"}, {0.1, "merge"}, {0.3, "tap"}};

    const struct {
        const char* what;
        std::vector<Cue> cues;
        double seconds;
    } cases[] = {
        {"a seven-merge chain", chain(0.2, 7), 1.0},
        {"a chain into a 2048", into_2048, 1.6},
        {"the sweep of a full board", sweep, 4.5},
        {"six merges at once", six_at_once, 0.8},
        {"a merging drop", merging_drop, 0.8},
    };
    for (const auto& c : cases) {
        const std::vector<float> mix = render(c.cues, c.seconds);
        ASSERT_GT(mix.size(), c.seconds * kRate) << c.what;
        EXPECT_LT(peak(mix), 1.0f) << c.what;
        EXPECT_GT(peak(mix), 0.3f) << c.what << " is nearly silent";
    }
}

// The level of `hz` in 100 ms of `s` from `from`, through a Hann window.
double level_at(const std::vector<float>& s, std::size_t from, double hz) {
    const auto count = static_cast<std::size_t>(0.1 * kRate);
    double re = 0, im = 0;
    for (std::size_t i = 0; i < count && from + i < s.size(); ++i) {
        const double w = std::numbers::pi * 2 * hz * double(i) / kRate;
        const double hann = 0.5 - 0.5 * std::cos(std::numbers::pi * 2 * double(i) / count);
        re += hann * s[from + i] * std::cos(w);
        im += hann * s[from + i] * std::sin(w);
    }
    return std::hypot(re, im);
}

TEST(MixRender, AChainIsHeardNoteByNoteAndALoneMergeKeepsItsLoudness) {
    // What a lone merge measured before the mix had its limiter, its voices and its table.
    constexpr double kMergeBefore = -15.79;
    const std::vector<float> lone = render({{0.1, "merge"}}, 0.7);
    EXPECT_NEAR(art::loudness(lone, kRate), kMergeBefore, 1.0);

    // The notes of a chain take turns: each fades the note two before it, so as the chain
    // ends only its top two notes ring on, and the climb was heard one note after another.
    const std::vector<float> mix = render(chain(0.2, 7), 1.0);
    // The render starts a little before the mixer's clock; find the drop's onset.
    const auto onset = static_cast<std::size_t>(
        std::find_if(mix.begin(), mix.end(), [](float s) { return std::abs(s) > 1e-4f; }) - mix.begin());
    const auto last = onset + static_cast<std::size_t>((8 + 2 * 6) * kFrame * kRate);
    const auto after = last + static_cast<std::size_t>(0.05 * kRate);
    constexpr std::array kScale{0, 2, 4, 5, 7, 9, 11};
    const auto note = [&](std::size_t k) { return 1046.5 * std::pow(2.0, kScale[k] / 12.0); };
    const double top = level_at(mix, after, note(6));
    EXPECT_GT(top, 1);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_LT(level_at(mix, after, note(k)), 0.05 * top) << "merge " << k + 1 << " still rings as the chain ends";
}

}  // namespace
