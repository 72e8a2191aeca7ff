// The Watch screen: a recorded game watched in the game ends on the board it was played
// to, 4x gets there in a quarter of the frames, a pause holds the game, the player's own
// presses never reach it, and a replay that cannot be played says why with the way back.
#include <gtest/gtest.h>

#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "screens/watch/watch_screen.hpp"
#include "support/recorded_games.hpp"
#include "support/screen_helpers.hpp"

namespace {

class WatchTest : public ScreensFixture {
protected:
    // The Watch screen opened on `bytes`, as --watch FILE opens it.
    void watch(const std::string& bytes) {
        make_runner(1);
        rt().game().load_saves(rt());
        state(rt()).watch_replay = bytes;
        rt().start(screens::kWatch);
    }
    WatchPlayer& player() { return *screen().first<WatchPlayer>(); }
    WatchButton* button(const std::string& label) {
        for (WatchButton* b : screen().all<WatchButton>())
            if (b->label == label) return b;
        return nullptr;
    }
    void press(const std::string& label) {
        WatchButton* b = button(label);
        ASSERT_NE(b, nullptr) << label;
        tap(b->x, b->y);
    }
    // Frames until the watched game can go no further; how many it took.
    int frames_to_end(int limit = 20000) {
        int n = 0;
        while (player().phase() == WatchPlayer::Phase::playing && n < limit) frames(1), ++n;
        return n;
    }
    nlohmann::json entry() {
        const nlohmann::json dump = runner->dump();
        for (const auto& o : dump["objects"])
            if (o["kind"] == "WatchPlayer") return o;
        return {};
    }
};

// Recorded once for the whole suite: real games played to their ends.
const Replay& timer_replay() {
    static const Replay r = recorded::timer_game(31);
    return r;
}
const Replay& classic_replay() {
    static const Replay r = recorded::classic_game(5);
    return r;
}

nlohmann::json end_json(const Replay::End& e) {
    return {{"score", e.score}, {"result", e.result}, {"moves", e.moves},
            {"twozerofoureight", e.twozerofoureight}, {"board", e.board}};
}

TEST_F(WatchTest, AWatchedGameEndsOnTheBoardItWasPlayedToInBothModes) {
    for (const Replay* r : {&timer_replay(), &classic_replay()}) {
        SCOPED_TRACE(r->mode == 1 ? "timer" : "classic");
        ASSERT_GT(r->end_frame, 0);
        watch(replay_to_text(*r));
        frames_to_end();
        frames(1);
        ASSERT_EQ(player().phase(), WatchPlayer::Phase::ended) << entry().dump();
        const nlohmann::json e = entry();
        EXPECT_EQ(e["end"], end_json(r->end));
        EXPECT_EQ(e["frame"], r->end_frame);
        EXPECT_EQ(e["message"][0], "It ends here, as it was played:");
        // The end offers the way back, and the game stays on the Watch screen till then.
        ASSERT_NE(button("Back"), nullptr);
        EXPECT_TRUE(button("Back")->visible);
        frames(30);
        EXPECT_EQ(screen().kind(), screens::kWatch);
        press("Back");
        frames(2);
        EXPECT_EQ(screen().kind(), screens::kTitle);  // opened directly: nothing waits beneath
    }
}

TEST_F(WatchTest, FourTimesAsFastReachesTheEndInAQuarterOfTheFrames) {
    watch(replay_to_text(timer_replay()));
    const int at_1x = frames_to_end();
    watch(replay_to_text(timer_replay()));
    press("4×");
    const int at_4x = frames_to_end() + 2;  // the tap's own two frames played at 1x
    ASSERT_EQ(player().phase(), WatchPlayer::Phase::ended);
    EXPECT_EQ(entry()["end"], end_json(timer_replay().end));
    EXPECT_NEAR(at_4x, at_1x / 4.0, 2) << at_1x;
}

TEST_F(WatchTest, APauseHoldsTheGameAndThePlayersOwnPressesNeverReachIt) {
    watch(replay_to_text(timer_replay()));
    frames(300);
    press("Pause");
    const std::int64_t held = entry()["frame"];
    // Taps on the board's columns and the game's keys, while paused: nothing moves.
    tap(80, 700);
    tap(272, 700);
    rt().input(KeyPressed{"F"});
    frames(600);
    EXPECT_EQ(entry()["frame"], held);
    EXPECT_TRUE(player().paused());
    press("Play");
    frames(10);
    EXPECT_GT(entry()["frame"].get<std::int64_t>(), held);
    // And the end is the recorded one, whatever was pressed on the way.
    frames_to_end();
    EXPECT_EQ(entry()["end"], end_json(timer_replay().end));
}

TEST_F(WatchTest, AReplayThatCannotBePlayedSaysWhyAndOffersTheWayBack) {
    Replay later_rules = timer_replay();
    later_rules.rules = kRulesVersion + 1;
    std::string later_format = replay_to_bytes(timer_replay());
    later_format[4] = 2;
    const std::string bytes = replay_to_bytes(timer_replay());
    Replay other_end = timer_replay();
    other_end.end.score += 1;
    const std::vector<std::tuple<const char*, std::string, std::vector<std::string>>> cases = {
        {"rules of a later build", replay_to_bytes(later_rules), watch_words::kOtherVersion},
        {"a format of a later build", later_format, watch_words::kOtherVersion},
        {"cut short", bytes.substr(0, bytes.size() / 2), watch_words::kDamaged},
        {"random bytes", std::string("\x13\x37 not a replay at all \xff\xfe", 24), watch_words::kDamaged},
        {"empty", "", watch_words::kNothing},
        {"base64 cut short", replay_to_text(timer_replay()).substr(0, 21), watch_words::kDamaged},
        {"an end its inputs do not play to", replay_to_bytes(other_end), watch_words::kPlaysElsewhere},
    };
    for (const auto& [what, data, words] : cases) {
        SCOPED_TRACE(what);
        watch(data);
        frames_to_end();
        frames(2);
        EXPECT_EQ(player().phase(), WatchPlayer::Phase::refused);
        EXPECT_EQ(entry()["message"], words);
        // The card's Back, and Escape as on every screen, lead back.
        ASSERT_NE(button("Back"), nullptr);
        EXPECT_TRUE(button("Back")->visible);
        EXPECT_FALSE(button("Pause")->visible);
        rt().input(KeyPressed{"Escape"});
        frames(2);
        EXPECT_EQ(screen().kind(), screens::kTitle);
    }
}

}  // namespace
