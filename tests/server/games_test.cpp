// Verified games through the API: tickets deal the seed, a posted replay is played again
// and ranked on the result the server computed, every forged post is refused with
// nothing ranked, the daily deal is everyone's and changes at midnight UTC, and a
// ranked game's replay can be fetched to watch.
#include <gtest/gtest.h>

#include "platform/base64.hpp"
#include "server/server_fixture.hpp"
#include "server/sqlite_store.hpp"
#include "support/recorded_games.hpp"
#include "support/temp_dir.hpp"

namespace {

// Each test gets a fresh server on the store in its parameter. The helpers follow a client's path:
// take a ticket, play its seed, post the ticket with the replay, then read the board.
class GamesTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // A secret of the test's own, so that the daily deal (the date's seed under the
    // secret) is the same board on every run, one the test's solver is known to finish.
    TestServer server{GetParam(), [](Settings& s) {
                          s.unverified.clear();
                          s.secret = "a daily deal the same on every run";
                      }};

    // Returns the whole answer, as callers need both the signed ticket and the seed to play. A
    // refusal is recorded as a failure here, but the test goes on.
    nlohmann::json ticket(const std::string& token, const std::string& mode) {
        const Reply r = server.as(token, "POST", "/v1/games", nlohmann::json{{"mode", mode}}.dump());
        EXPECT_EQ(r.status, 200) << r.body;
        return r.json;
    }
    // The replay is raw bytes, which a JSON string cannot carry unless they are valid UTF-8, hence
    // the base64.
    Reply post(const std::string& token, const std::string& board, const std::string& ticket, const std::string& bytes) {
        return server.as(token, "POST", "/v1/boards/" + board + "/games",
                         nlohmann::json{{"ticket", ticket}, {"replay", base64_encode(bytes)}}.dump());
    }
    std::size_t rows(const std::string& board) {
        return server.call("GET", "/v1/boards/" + board + "/top").json.at("rows").size();
    }
};

// Starts from one genuine game and changes one thing at a time, so a refusal code can be put down
// to that change. The untouched game is posted last to show that it was good all along.
TEST_P(GamesTest, ForgedPostsAreRefusedAndNothingIsRanked) {
    const std::string me = server.new_player(), other = server.new_player();
    const nlohmann::json t = ticket(me, "timer");
    const std::string good = t.at("ticket");
    // Played on the ticket's own seed, because the server compares the two.
    const Replay real = recorded::timer_game(t.at("seed").get<std::uint64_t>());
    ASSERT_GT(real.end_frame, 0);
    // Works on a copy, so real stays as recorded and the edits do not add up from one forgery to
    // the next.
    auto edited = [&](const std::function<void(Replay&)>& change) {
        Replay r = real;
        change(r);
        return replay_to_bytes(r);
    };
    std::string tampered = good;
    // Swaps one character a third of the way in. Choosing B where an A already stands makes sure
    // that the ticket really changes.
    tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
    const std::string bytes = replay_to_bytes(real);
    struct Forgery {
        const char* what;
        std::string token, ticket, replay;
        std::string code;  // the refusal's code; "" for refused before it is read (too large)
    };
    using K = ReplayEvent::Kind;
    // Most of these reuse the good ticket. That works because a refused post does not spend it, as
    // the accepted post after the loop confirms.
    const std::vector<Forgery> forgeries = {
        {"a score edited", me, good, edited([](Replay& r) { r.end.score += 1000; r.end.result += 1000; }), "end_differs"},
        {"a seed swapped", me, good, edited([](Replay& r) { r.seed ^= 1; }), "wrong_seed"},
        {"a frame out of order", me, good, edited([](Replay& r) { std::swap(r.events[0].frame, r.events[5].frame); }),
         "out_of_order"},
        {"events past the end", me, good,
         edited([](Replay& r) { r.events.push_back({.frame = r.end_frame + 60, .kind = K::key, .key = "Left"}); }), "after_end"},
        {"a million events", me, good,
         edited([](Replay& r) { r.events.insert(r.events.end(), 1'000'000, {.frame = r.end_frame, .kind = K::key, .key = "Left"}); }),
         ""},
        {"another player's ticket", other, good, bytes, "wrong_player"},
        {"another mode's ticket", me, ticket(me, "classic").at("ticket"), bytes, "wrong_mode"},
        {"a ticket not signed here", me, tampered, bytes, "bad_signature"},
        {"a truncated replay", me, good, bytes.substr(0, bytes.size() - 3), "bad_replay"},
        {"random bytes", me, good, std::string("\x13\x37 not a replay at all \xff\xfe", 26), "bad_replay"},
        {"an unknown rules version", me, good, edited([](Replay& r) { r.rules = 99; }), "unknown_rules"},
    };
    for (const Forgery& f : forgeries) {
        const Reply r = post(f.token, "timer", f.ticket, f.replay);
        if (f.code.empty()) {  // over the route's 512 KiB: refused unread
            // Any 4xx status will do here, and no code is compared, since the body is turned away
            // for its size before the game is looked at.
            EXPECT_TRUE(r.status >= 400 && r.status < 500) << f.what << ": " << r.body;
        } else {
            EXPECT_EQ(r.status, 422) << f.what << ": " << r.body;
            // value() falls back to an empty string when the answer has no error field, so a
            // missing code fails the comparison instead of throwing.
            EXPECT_EQ(r.json.value("error", ""), f.code) << f.what;
        }
    }
    EXPECT_EQ(rows("timer"), 0u) << "nothing is ranked";

    // The real game is ranked on the result the server computed; its ticket is then spent.
    const Reply ranked = post(me, "timer", good, bytes);
    ASSERT_EQ(ranked.status, 200) << ranked.body;
    // The forgery with an edited score was refused, so this result is one the server's own replay
    // of the game agrees with.
    EXPECT_EQ(ranked.json.at("result"), real.end.result);
    EXPECT_EQ(ranked.json.at("rank"), 1);
    // The very same ticket and bytes as the accepted post, so the refusal can come from nothing
    // but the ticket having been used.
    const Reply again = post(me, "timer", good, bytes);
    EXPECT_EQ(again.status, 422);
    EXPECT_EQ(again.json.value("error", ""), "ticket_spent");

    // A week later an unspent ticket has expired.
    const std::string late = ticket(me, "timer").at("ticket");
    // Moves the server's clock, so no time really passes. The ticket was taken before the jump and
    // is now 604800 seconds old.
    server.now_seconds += 7 * 24 * 60 * 60;
    // These bytes were played on the first ticket's seed, not this one's. Expecting ticket_expired
    // therefore also fixes that expiry is reported ahead of a wrong seed.
    EXPECT_EQ(post(me, "timer", late, bytes).json.value("error", ""), "ticket_expired");
    // Still the one genuine game: neither the repeated post nor the expired one added a row.
    EXPECT_EQ(rows("timer"), 1u);
}

// Follows a ranked game from its board row to its stored replay, using the replay id that the row
// carries.
TEST_P(GamesTest, ARankedGameShowsItsPowerUpsAndItsReplayCanBeWatched) {
    const std::string me = server.new_player();
    const nlohmann::json t = ticket(me, "timer");
    const Replay real = recorded::timer_game(t.at("seed").get<std::uint64_t>());
    ASSERT_EQ(post(me, "timer", t.at("ticket"), replay_to_bytes(real)).status, 200);
    const nlohmann::json row = server.call("GET", "/v1/boards/timer/top").json.at("rows").at(0);
    // The recorded game uses one freezer, and the row must show that count.
    EXPECT_EQ(row.at("used").at("freezer"), 1);
    const Reply watched = server.call("GET", "/v1/replays/" + std::to_string(row.at("replay").get<long long>()));
    ASSERT_EQ(watched.status, 200) << watched.body;
    std::string why;
    // Compares the whole parsed replay with the one posted, so a change to its events, seed or end
    // on the way through the store would show. If the text cannot be parsed, why says so.
    EXPECT_EQ(replay_from_text(watched.json.at("replay").get<std::string>(), why), real) << why;
    EXPECT_EQ(server.call("GET", "/v1/replays/999").status, 404);
    // Once decoded the id reads 1' OR 1=1. It must count as unknown, and not be cut down to its
    // leading 1 or matched against stored replays.
    EXPECT_EQ(server.call("GET", "/v1/replays/1%27%20OR%201=1").status, 404);
}

TEST_P(GamesTest, TheDailyDealIsEveryonesRankedOnceAndChangesAtMidnightUtc) {
    const std::string a = server.new_player(), b = server.new_player();
    server.now_seconds = 1798934399;  // 2027-01-02 23:59:59 UTC
    // Both tickets are taken in the last second of the day. Player b keeps one unused for the
    // check after midnight.
    const Reply today_a = server.as(a, "GET", "/v1/daily"), today_b = server.as(b, "GET", "/v1/daily");
    ASSERT_EQ(today_a.status, 200) << today_a.body;
    EXPECT_EQ(today_a.json.at("date"), "2027-01-02");
    EXPECT_EQ(today_a.json.at("seed"), today_b.json.at("seed"));
    EXPECT_EQ(server.call("GET", "/v1/daily").status, 401) << "a daily ticket is a player's";

    // The day's game, played and posted before midnight, goes to the day's board once.
    const Replay daily = recorded::classic_game(today_a.json.at("seed").get<std::uint64_t>());
    // Stops here if the recorded game did not get to an end, as the posts below would then fail
    // for a reason that has nothing to do with tickets.
    ASSERT_GT(daily.end_frame, 0);
    const Reply ranked = post(a, "daily-classic", today_a.json.at("ticket"), replay_to_bytes(daily));
    ASSERT_EQ(ranked.status, 200) << ranked.body;
    EXPECT_EQ(ranked.json.at("rank"), 1);
    // The day's ticket is asked for again after the first post and is still refused, so fetching
    // it once more does not give a player a second ranked game.
    const Reply second = post(a, "daily-classic", server.as(a, "GET", "/v1/daily").json.at("ticket"), replay_to_bytes(daily));
    EXPECT_EQ(second.json.value("error", ""), "ticket_spent") << "a later game of the day is practice";

    // One second takes the clock to 1798934400, an exact multiple of 86400 and so the start of a
    // UTC day.
    server.now_seconds += 1;  // midnight
    const Reply tomorrow = server.as(a, "GET", "/v1/daily");
    EXPECT_EQ(tomorrow.json.at("date"), "2027-01-03");
    EXPECT_NE(tomorrow.json.at("seed"), today_a.json.at("seed"));
    // Player b never posted, so the ticket is unspent and has expired through the change of day
    // alone, one second after it was good.
    EXPECT_EQ(post(b, "daily-classic", today_b.json.at("ticket"), replay_to_bytes(daily)).json.value("error", ""),
              "ticket_expired");
}

INSTANTIATE_TEST_SUITE_P(Stores, GamesTest, kStores, store_test_name);

// A server offers a secret at its start and must use the one that comes back. If a later start
// replaced the stored secret, what was signed or dealt under the first would no longer match.
TEST(ServerSecret, TheStoreKeepsTheFirstSecretForEveryStartAfter) {
    const auto dir = make_temp_dir("stackwell-secret");
    {
        // The inner block closes the first store, so the second has to read the secret from the
        // file and not from memory.
        SqliteStore store(dir / "s.db", 2);
        EXPECT_EQ(store.keep_secret("first secret of sixteen"), "first secret of sixteen");
    }
    SqliteStore again(dir / "s.db", 2);
    // Offers a different secret on purpose: the stored one must win over it.
    EXPECT_EQ(again.keep_secret("another one entirely"), "first secret of sixteen");
    std::filesystem::remove_all(dir);
}

}  // namespace
