// Replays: their bytes, and what playing one again accepts and refuses.
#include <gtest/gtest.h>

#include <random>

#include "registry/replay_check.hpp"
#include "support/recorded_games.hpp"


// The bytes and the text are read back separately. Each reader returns an optional, and an empty
// one never equals `r`, so a refusal fails here too and prints its reason.
TEST(ReplayBytes, EveryKindOfEventComesBackAsItWas) {
    // The seed is 2^53 - 1, the top of the range in which a double holds every integer exactly, so
    // a path that loses low bits would show.
    Replay r{.mode = 1, .seed = (std::uint64_t{1} << 53) - 1, .opening = 1, .stock = {3, 0, 999'999'999}};
    using K = ReplayEvent::Kind;
    // Frames may repeat but never fall: two events share frame 1, two share 41 and three share
    // 9000, and their order within a frame must survive. Positions may be negative or far down,
    // and a key keeps its name even if it is an invented one.
    r.events = {{.frame = 1, .kind = K::press, .x = 80, .y = 700},
                {.frame = 1, .kind = K::move, .x = -30, .y = 1500},
                {.frame = 2, .kind = K::release, .x = -30, .y = 1500},  // where it last was
                {.frame = 40, .kind = K::press, .x = 176, .y = 700},
                {.frame = 41, .kind = K::release, .x = 180, .y = 20},  // elsewhere
                {.frame = 41, .kind = K::key, .key = "Return"},
                {.frame = 9000, .kind = K::key, .key = "SomeFutureKey"},
                {.frame = 9000, .kind = K::quit},
                {.frame = 9000, .kind = K::resume, .stock = {1, 2, 3}, .opening = 0},
                {.frame = 9100, .kind = K::stock, .stock = {6, 2, 3}}};
    r.end_frame = 12'000;
    // Empty columns sit between filled ones, so each column must come back in its own place.
    r.end = {.score = 123'456, .result = 127'552, .moves = 88, .twozerofoureight = 2, .board = {{{1, 0}, {}, {10}, {}, {}, {9, 8}}}};
    std::string why;
    EXPECT_EQ(replay_from_bytes(replay_to_bytes(r), why), r) << why;
    EXPECT_EQ(replay_from_text(replay_to_text(r), why), r) << why;
}

// Three minutes of a timer game tapped every half second: far inside 4 KB.
TEST(ReplayBytes, ThreeMinutesOfTapsStayWellUnderFourKilobytes) {
    Replay r{.mode = 1};
    // The standard fixes this generator's output for a given seed, so the taps, and with them the
    // size measured below, are the same on every platform.
    std::mt19937 random(1);
    // Frames 30 to 10770 give 359 taps, or 718 events. The limit of 3000 bytes thus leaves about 4
    // bytes for each event, header included.
    for (std::int64_t frame = 30; frame < 3 * 60 * 60; frame += 30) {
        const int x = 80 + 96 * static_cast<int>(random() % 6), y = 500 + static_cast<int>(random() % 400);
        r.events.push_back({.frame = frame, .kind = ReplayEvent::Kind::press, .x = x, .y = y});
        r.events.push_back({.frame = frame + 1, .kind = ReplayEvent::Kind::release, .x = x, .y = y});
    }
    r.end_frame = 3 * 60 * 60;
    EXPECT_LT(replay_to_bytes(r).size(), 3000u);
}

TEST(ReplayBytes, WhatIsNoReplayOfThisFormatIsRefusedWithAReason) {
    // A single key event, so that the key's code is the last byte and can be spoiled below. The
    // offsets used here, 4 for the format and 6 for the mode, must move along with any change of
    // the layout.
    const std::string good = replay_to_bytes(Replay{.events = {{.frame = 5, .kind = ReplayEvent::Kind::key, .key = "Left"}}, .end_frame = 9});
    std::string unknown_key = good;
    unknown_key.back() = static_cast<char>(200);
    std::string mode_two = good;
    mode_two[6] = 2;
    std::string later_format = good;
    later_format[4] = 2;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not a replay"},
        {"\x89PNG\r\n\x1a\n", "not a replay"},
        {later_format, "a replay format this game does not know"},
        {good.substr(0, 7), "the replay is cut short"},
        {good.substr(0, good.size() - 1), "the replay is cut short"},
        {unknown_key, "the replay names a key this game does not know"},
        {mode_two, "the replay's mode or opening is not one this game has"},
    };
    // The reasons are compared word for word, so rewording one means changing it here as well.
    for (const auto& [bytes, reason] : cases) {
        std::string why;
        EXPECT_FALSE(replay_from_bytes(bytes, why)) << reason;
        EXPECT_EQ(why, reason);
    }
    std::string why;
    EXPECT_FALSE(replay_from_text("not base64!", why));
}

// The game side of the forged posts: each is refused, with its reason.
TEST(ReplayCheck, ARecordedGamePlaysToItsEndAndEveryForgeryIsRefused) {
    const Replay real = recorded::timer_game(31);
    ASSERT_GT(real.end_frame, 0);
    const ReplayCheck check = check_replay(real);
    ASSERT_TRUE(check.ok()) << check.refusal;
    EXPECT_EQ(check.end, real.end);
    EXPECT_EQ(check.used[0], 1) << "one Freezer used";

    // Each forgery starts from a fresh copy of the accepted recording, so its one change alone
    // causes the refusal. An empty string would mean the forgery was accepted.
    auto forged = [&](const std::function<void(Replay&)>& change) {
        Replay r = real;
        change(r);
        return check_replay(r).refusal;
    };
    using K = ReplayEvent::Kind;
    EXPECT_EQ(forged([](Replay& r) { r.end.score += 100; }), refusals::kEndDiffers);
    EXPECT_EQ(forged([](Replay& r) { r.end.result += 1; }), refusals::kEndDiffers);
    // Which reason comes back depends on how the other deal plays out, so any refusal will do.
    EXPECT_NE(forged([](Replay& r) { r.seed += 1; }), "") << "another seed deals another game";
    // This needs at least four events, with different frames at 1 and 3; swapping equal frames
    // would change nothing.
    EXPECT_EQ(forged([](Replay& r) { std::swap(r.events[1].frame, r.events[3].frame); }), refusals::kOutOfOrder);
    EXPECT_EQ(forged([](Replay& r) { r.events.push_back({.frame = r.end_frame + 10, .kind = K::key, .key = "Left"}); }),
              refusals::kAfterEnd);
    EXPECT_EQ(forged([](Replay& r) { r.rules = kRulesVersion + 1; }), refusals::kRulesVersion);
    EXPECT_EQ(forged([](Replay& r) { r.end_frame = 0; }), refusals::kNoGameOver);
    // The claimed end is untouched, but at half the frames the game is still running.
    EXPECT_EQ(forged([](Replay& r) { r.end_frame /= 2; }), refusals::kNoGameOver);
    EXPECT_EQ(forged([](Replay& r) { r.end_frame = ReplayCaps{}.max_frames + 1; }), refusals::kOverCaps);
    EXPECT_EQ(forged([](Replay& r) {
                  // All share frame 1, so they are in order and it is their number that breaks the
                  // cap.
                  r.events.assign(1'000'000, {.frame = 1, .kind = K::key, .key = "Left"});
              }),
              refusals::kOverCaps);
    // A truncated replay that still reads is a game that never ends.
    const std::string bytes = replay_to_bytes(real);
    std::string why;
    // The cut may fall inside an event or between two, so both a refusal by the reader and a
    // replay that fails the check are accepted.
    const std::optional<Replay> cut = replay_from_bytes(bytes.substr(0, bytes.size() / 2), why);
    if (cut) {
        EXPECT_FALSE(check_replay(*cut).ok());
    }

    const Replay classic = recorded::classic_game(5);
    ASSERT_GT(classic.end_frame, 0) << "the classic game reached its 2048";
    const ReplayCheck won = check_replay(classic);
    EXPECT_TRUE(won.ok()) << won.refusal;
    EXPECT_GT(won.end.result, 0);

    ReplayCaps tight;
    // The same recording passed under the default caps, so only the time allowance can refuse it
    // here.
    tight.cpu_seconds = 0;
    EXPECT_EQ(check_replay(real, tight).refusal, refusals::kOverCaps);
}
