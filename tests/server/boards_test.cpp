// The boards through the API: each keeps every player's best, an equal result ranks
// behind the one set earlier, and top, me and around/me agree at both ends of a board.
#include <gtest/gtest.h>

#include "server/server_fixture.hpp"

namespace {

// The tests fill a board through post, or straight through the server where they need the whole
// answer, and reduce the rows that come back to plain lists of results or ranks. Comparing whole
// lists checks order and length at once.
class BoardsTest : public StoreTest {
protected:

    // Gives back only the status, so callers must check it: a refused post would otherwise show up
    // later as a puzzling rank.
    long post(const std::string& token, const std::string& board, long long result) {
        return server->as(token, "POST", "/v1/boards/" + board + "/scores", "{\"result\": " + std::to_string(result) + "}")
            .status;
    }
    // at() throws when a field is missing, so an error answer fails the test and cannot pass for
    // an empty board.
    std::vector<long long> results(const nlohmann::json& rows) {
        std::vector<long long> out;
        for (const auto& r : rows.at("rows")) out.push_back(r.at("result").get<long long>());
        return out;
    }
    std::vector<long long> ranks(const nlohmann::json& rows) {
        std::vector<long long> out;
        for (const auto& r : rows.at("rows")) out.push_back(r.at("rank").get<long long>());
        return out;
    }
};

TEST_P(BoardsTest, EachPlayerKeepsTheirBestAndEqualsRankBehindTheEarlier) {
    const std::string a = server->new_player(), b = server->new_player(), c = server->new_player();
    // Posts in order: a 50; b 70; c 70 (ties b, later); a 40 (lower: kept 50);
    // a 70 (ties b and c, latest of the three).
    struct Post {
        // Refers to the tokens a, b and c above, which outlive the table.
        const std::string& who;
        long long result;
        // Whether the post improves the player's own best, whatever others have: a's 70 does,
        // though it only ties b and c.
        bool best;
    };
    // The clock is not moved between the posts, so equal results must be told apart by the order
    // they came in, not by their second.
    for (const Post& p : std::vector<Post>{{a, 50, true}, {b, 70, true}, {c, 70, true}, {a, 40, false}, {a, 70, true}}) {
        const Reply r = server->as(p.who, "POST", "/v1/boards/classic/scores",
                                  "{\"result\": " + std::to_string(p.result) + "}");
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(r.json.at("best"), p.best) << p.result;
    }
    const Reply top = server->call("GET", "/v1/boards/classic/top");
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(results(top.json), (std::vector<long long>{70, 70, 70}));
    // Equal results do not share a rank. They are numbered 1, 2, 3 in the order they were set.
    EXPECT_EQ(ranks(top.json), (std::vector<long long>{1, 2, 3}));
    const Reply mine = server->as(a, "GET", "/v1/boards/classic/me");
    ASSERT_EQ(mine.json.at("rows").size(), 1u);
    // a was the first to post, but it is the time of the 70 that counts, not of the 50 it
    // replaced, so a stands behind b and c.
    EXPECT_EQ(mine.json["rows"][0]["rank"], 3);
    EXPECT_EQ(mine.json["rows"][0]["day"], "2027-01-02");
    // The boards are apart: a's timer board is empty.
    EXPECT_EQ(server->as(a, "GET", "/v1/boards/timer/me").json.at("rows").size(), 0u);
}

TEST_P(BoardsTest, AroundMeAtTheTopTheMiddleAndTheBottom) {
    std::vector<std::string> players;
    for (int i = 0; i < 9; ++i) {
        players.push_back(server->new_player());
        ASSERT_EQ(post(players.back(), "timer", 1000 - 100 * i), 200);  // player i ranks i + 1
    }
    struct Case {
        int player, span;
        std::vector<long long> ranks;
    };
    // The span is the number of rows on each side, cut off where the board ends. Player 4 ranks 5,
    // so span 2 gives 3 to 7; player 8 ranks 9, last, so span 3 gives 6 to 9 with nothing below.
    for (const Case& c : std::vector<Case>{{0, 2, {1, 2, 3}},
                                           {4, 2, {3, 4, 5, 6, 7}},
                                           {8, 3, {6, 7, 8, 9}},
                                           {4, 0, {5}},
                                           {0, 50, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        const Reply r =
            server->as(players[c.player], "GET", "/v1/boards/timer/around/me?span=" + std::to_string(c.span));
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(ranks(r.json), c.ranks) << "player " << c.player << " span " << c.span;
        // Player i has 1000 - 100i and rank i + 1, so the result is 1100 - 100 × rank: rank 3 must
        // show 800. This catches a rank set beside another player's row.
        for (const auto& row : r.json["rows"])
            EXPECT_EQ(row["result"].get<long long>(), 1100 - 100 * row["rank"].get<long long>());
    }
    EXPECT_EQ(ranks(server->call("GET", "/v1/boards/timer/top?limit=4").json), (std::vector<long long>{1, 2, 3, 4}));
    // A limit above the number of rows is fine and returns the nine there are.
    EXPECT_EQ(ranks(server->call("GET", "/v1/boards/timer/top?limit=100").json).size(), 9u);
    // No row: an empty answer, not an error.
    EXPECT_EQ(server->as(server->new_player(), "GET", "/v1/boards/timer/around/me").json.at("rows").size(), 0u);
}

TEST_P(BoardsTest, TheDailyBoardStartsAfreshAtMidnightUtc) {
    const std::string a = server->new_player(), b = server->new_player();
    // The clock is set to the last second of the day, so one second more crosses midnight.
    server->now_seconds = 1798934399;  // 2027-01-02 23:59:59
    ASSERT_EQ(post(a, "daily-classic", 80), 200);
    ASSERT_EQ(post(a, "classic", 80), 200);
    EXPECT_EQ(results(server->call("GET", "/v1/boards/daily-classic/top").json), (std::vector<long long>{80}));
    server->now_seconds = 1798934400;  // 2027-01-03 00:00:00
    // Nobody has posted since midnight, so the board must go by the day when it is read and not
    // wait for a new post to clear it.
    EXPECT_EQ(results(server->call("GET", "/v1/boards/daily-classic/top").json), (std::vector<long long>{}));
    EXPECT_EQ(server->as(a, "GET", "/v1/boards/daily-classic/me").json.at("rows").size(), 0u);
    // Lower than yesterday's 80 on purpose: if the days were mixed, a's result would still lead
    // the list.
    ASSERT_EQ(post(b, "daily-classic", 30), 200);
    const Reply today = server->call("GET", "/v1/boards/daily-classic/top");
    EXPECT_EQ(results(today.json), (std::vector<long long>{30}));
    EXPECT_EQ(today.json["rows"][0]["day"], "2027-01-03");
    // The all-time board goes on.
    EXPECT_EQ(results(server->call("GET", "/v1/boards/classic/top").json), (std::vector<long long>{80}));
}

}  // namespace

// Runs the whole suite once for each entry of kStores, so the stores must agree on ties, spans and
// the change of day.
INSTANTIATE_TEST_SUITE_P(Stores, BoardsTest, kStores,
                         store_test_name);
