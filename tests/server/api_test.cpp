// The API's rules through HTTP, against each store: tokens, names, achievements, retried
// posts, and input that must be refused whatever it holds.
#include <gtest/gtest.h>

#include "server/server_fixture.hpp"

namespace {

// Adds nothing to StoreTest but a suite name, which the instantiation at the end binds to the
// stores. The tests talk to the server by HTTP requests alone, except that some move its clock by
// hand through now_seconds.
class ApiTest : public StoreTest {
protected:
};

TEST_P(ApiTest, TokensMissingMalformedUnknownOrAnotherPlayers) {
    const std::string a = server->new_player(), b = server->new_player();
    // At 6 bits a character, 256 bits need 42.67 characters, so 43 without padding.
    ASSERT_EQ(a.size(), 43u);  // 256 bits in base64url
    ASSERT_NE(a, b);
    // Gives a a row and b none, which is how the reads below tell whose token was used.
    ASSERT_EQ(server->as(a, "POST", "/v1/boards/classic/scores", "{\"result\": 10}").status, 200);
    struct Case {
        std::vector<std::string> headers;
        long status;
        std::string error;
    };
    std::string unknown = a;
    // Swaps one valid character for another, so the token keeps its length and alphabet but
    // belongs to nobody. The first character is all data, while the last carries 2 spare bits (43
    // × 6 = 258), and a change there could leave the same 256 bits.
    unknown[0] = unknown[0] == 'A' ? 'B' : 'A';
    // Only a request with no header at all is missing_token. A header that is there but unusable
    // is bad_token, even "Bearer" with nothing after it. The scheme's name is matched without
    // regard to case, as the last row shows.
    for (const Case& c : std::vector<Case>{
             {{}, 401, "missing_token"},
             {{"Authorization: Bearer"}, 401, "bad_token"},
             {{"Authorization: Basic " + a}, 401, "bad_token"},
             {{"Authorization: Bearer " + a.substr(1)}, 401, "bad_token"},
             {{"Authorization: Bearer " + unknown}, 401, "bad_token"},
             {{"Authorization: Bearer " + a + "'--"}, 401, "bad_token"},
             {{"Authorization: bearer " + a}, 200, ""},
         }) {
        const Reply r = server->call("GET", "/v1/boards/classic/me", "", c.headers);
        EXPECT_EQ(r.status, c.status) << (c.headers.empty() ? "none" : c.headers[0]);
        if (!c.error.empty()) {
            // An answer without the field reads as an empty string, so it fails the comparison
            // here.
            EXPECT_EQ(r.json.value("error", ""), c.error) << r.body;
        }
    }
    // Each token reads its own player: b has no row although a has one.
    EXPECT_EQ(server->as(a, "GET", "/v1/boards/classic/me").json["rows"].size(), 1u);
    EXPECT_EQ(server->as(b, "GET", "/v1/boards/classic/me").json["rows"].size(), 0u);
    // Every write needs a token; the top does not.
    EXPECT_EQ(server->call("PUT", "/v1/players/me/name", "{\"name\": \"x\"}").status, 401);
    EXPECT_EQ(server->call("POST", "/v1/boards/classic/scores", "{\"result\": 1}").status, 401);
    EXPECT_EQ(server->call("POST", "/v1/players/me/achievements", "{\"id\": \"a\", \"percent\": 100}").status, 401);
    // Sent without a token, as a visitor who has no account would.
    EXPECT_EQ(server->call("GET", "/v1/boards/classic/top").status, 200);
}

TEST_P(ApiTest, NamesAllowedAndRefused) {
    const std::string token = server->new_player();
    // A player appears on a board only with a result, and the names are read back from that row.
    ASSERT_EQ(server->as(token, "POST", "/v1/boards/timer/scores", "{\"result\": 5}").status, 200);
    struct Case {
        std::string json_name;  // as written in the body
        bool allowed;
    };
    // The limit counts characters, not bytes: 16 letters pass and 17 do not, while the accented
    // letters, two bytes each in UTF-8, pass with well over 16 bytes. Spaces at either end are
    // refused, not trimmed.
    for (const Case& c : std::vector<Case>{
             {"\"Ana\"", true},
             {"\"José_2.0\"", true},
             {"\"李小龙\"", true},
             {"\"नमस्ते\"", true},  // letters with their vowel marks
             {"\"Ivan Petrov-Vodkin\"", false},  // 18 characters
             {"\"abcdefghijklmnop\"", true},     // 16
             {"\"x--y.z_\"", true},               // SQL's comment, only text here
             {"\"abcdefghijklmnopq\"", false},   // 17
             {"\"ÄÖÜäöüßÆØÅæøåÉÈ\"", true},      // 16 characters in more bytes
             {"\"\"", false},
             {"\" Ana\"", false},
             {"\"Ana \"", false},
             {"\"a\\tb\"", false},
             {"\"a\\u0000b\"", false},
             {"\"a\\u200bb\"", false},  // zero-width space
             {"\"\\u202eAna\"", false},  // right-to-left override
             {"\"\\u0301a\"", false},    // a mark with no letter to sit on
             {"\"x' OR '1'='1\"", false},
             {"\"<b>hi</b>\"", false},
             {"\"😀\"", false},
             {"5", false},
             {"null", false},
         }) {
        const Reply r = server->as(token, "PUT", "/v1/players/me/name", "{\"name\": " + c.json_name + "}");
        if (c.allowed) {
            EXPECT_EQ(r.status, 200) << c.json_name << " " << r.body;
            const Reply row = server->as(token, "GET", "/v1/boards/timer/me");
            // The score was posted before any of these names, so the row has to follow the
            // player's present name and not one copied when the result was stored.
            EXPECT_EQ(row.json["rows"][0]["name"], r.json["name"]) << c.json_name;
        } else {
            // Either status counts as a refusal. What matters is that the player is told why, so
            // the message may not be empty.
            EXPECT_TRUE(r.status == 422 || r.status == 400) << c.json_name << " " << r.body;
            EXPECT_FALSE(r.json.value("message", "").empty()) << c.json_name;
        }
    }
}

TEST_P(ApiTest, AchievementsKeepTheTimeFirstEarnedAndTheHighestPercent) {
    const std::string token = server->new_player();
    const auto post = [&](const std::string& id, double percent) {
        // std::to_string writes a double with six decimals, so 50 goes out as 50.000000, still a
        // valid JSON number.
        return server->as(token, "POST", "/v1/players/me/achievements",
                         "{\"id\": \"" + id + "\", \"percent\": " + std::to_string(percent) + "}");
    };
    ASSERT_EQ(post("CgkI_stackwell_a07", 50).status, 200);
    // The clock moves only when a test moves it, so the first post is at 12:00, the next two at
    // 13:00 and the last at 14:00.
    server->now_seconds += 3600;
    ASSERT_EQ(post("CgkI_stackwell_a07", 100).status, 200);
    ASSERT_EQ(post("CgkI_stackwell_a11", 100).status, 200);
    server->now_seconds += 3600;
    // A lower percent is accepted but changes nothing. The a07 entry keeps 100 from its second
    // post and 12:00 from its first, although it stood at only 50 percent then.
    const Reply r = post("CgkI_stackwell_a07", 20);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.json["achievements"],
              nlohmann::json::parse(R"([{"id": "CgkI_stackwell_a07", "percent": 100.0, "first_earned": "2027-01-02T12:00:00Z"},
                                        {"id": "CgkI_stackwell_a11", "percent": 100.0, "first_earned": "2027-01-02T13:00:00Z"}])"));
    EXPECT_EQ(server->as(server->new_player(), "GET", "/v1/players/me/achievements").json["achievements"].size(), 0u);
    // Percents outside 0 to 100 are refused, not clamped, and a string is not turned into a
    // number. The loop variable is a std::string, so each literal is copied into one for the call.
    for (const std::string body : {"{\"id\": \"a'; DROP TABLE achievements; --\", \"percent\": 1}",
                                   "{\"id\": \"a\", \"percent\": 101}", "{\"id\": \"a\", \"percent\": -1}",
                                   "{\"id\": \"a\", \"percent\": \"100\"}", "{\"id\": 7, \"percent\": 100}", "{}"})
        EXPECT_EQ(server->as(token, "POST", "/v1/players/me/achievements", body).status, 400) << body;
}

TEST_P(ApiTest, ARetryWithTheSameIdempotencyKeyGetsTheSameAnswer) {
    const Reply first = server->call("POST", "/v1/players", "", {"Idempotency-Key: new-player-1"});
    Reply again = server->call("POST", "/v1/players", "", {"Idempotency-Key: new-player-1"});
    ASSERT_EQ(first.status, 201);
    EXPECT_EQ(again.status, 201);
    // The body holds the new player's token, so a client that lost the first answer gets the same
    // account by asking again. The header is what tells a replay from a fresh answer.
    EXPECT_EQ(again.json, first.json);
    EXPECT_EQ(again.headers["idempotent-replayed"], "true");
    EXPECT_NE(server->call("POST", "/v1/players", "", {"Idempotency-Key: new-player-2"}).json["id"], first.json["id"]);

    // A retried post is one post; a key with SQL in it is only a key.
    const std::string token = first.json["token"];
    // Runs through the same storage as any other key. The single row counted on the board below
    // shows both that the retry added nothing and that the text was not run as SQL.
    const std::string key = "Idempotency-Key: k'); DELETE FROM bests; --";
    const Reply post = server->as(token, "POST", "/v1/boards/classic/scores", "{\"result\": 9}", {key});
    ASSERT_EQ(post.status, 200) << post.body;
    EXPECT_EQ(server->as(token, "POST", "/v1/boards/classic/scores", "{\"result\": 9}", {key}).json, post.json);
    EXPECT_EQ(server->call("GET", "/v1/boards/classic/top").json["rows"].size(), 1u);
    // The same key with another body is a mistake, refused.
    EXPECT_EQ(server->as(token, "POST", "/v1/boards/classic/scores", "{\"result\": 99}", {key}).json["error"], "key_reused");
    // The same key from another player is that player's own.
    const std::string other = server->new_player();
    // Keys are kept apart by player. Were they shared, this body would differ from the stored one
    // and get key_reused; instead 3 is stored and ranks second behind 9.
    EXPECT_EQ(server->as(other, "POST", "/v1/boards/classic/scores", "{\"result\": 3}", {key}).json["rank"], 2);
    // Kept for a day, then forgotten.
    server->now_seconds += 24 * 3600 + 1;
    // One second past 24 hours the key no longer finds the stored answer, so the same request
    // makes a new player.
    EXPECT_NE(server->call("POST", "/v1/players", "", {"Idempotency-Key: new-player-1"}).json["id"], first.json["id"]);
    // A key of 256 characters is refused outright, not cut short, since two long keys cut to the
    // same start would pass for one.
    EXPECT_EQ(server->call("POST", "/v1/players", "", {"Idempotency-Key: " + std::string(256, 'k')}).status, 400);
}

TEST_P(ApiTest, BadInputIsRefusedAndHurtsNothing) {
    const std::string token = server->new_player();
    // The witness for the end of the test: whatever the refused requests try, this row must still
    // stand alone with 42.
    ASSERT_EQ(server->as(token, "POST", "/v1/boards/classic/scores", "{\"result\": 42}").status, 200);
    // 70 opening brackets and no closing one, so the body is both deeply nested and cut short.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "[";
    struct Case {
        std::string method, path, body;
        long status;
    };
    // The three large results are 2^53, where a double stops telling neighbouring integers apart,
    // 2^64, one more than 64 unsigned bits hold, and 1e400, beyond a double's range. Bad values
    // and queries give 400, a body over the size limit 413, an unknown board or path 404, and a
    // known path with the wrong method 405.
    for (const Case& c : std::vector<Case>{
             {"POST", "/v1/boards/classic/scores", "{\"result\": \"50\"}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": 50.5}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": true}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": null}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": -1}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": 9007199254740992}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": 18446744073709551616}", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": 1e400}", 400},
             {"POST", "/v1/boards/classic/scores", "{}", 400},
             {"POST", "/v1/boards/classic/scores", "[50]", 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": 5", 400},
             {"POST", "/v1/boards/classic/scores", deep, 400},
             {"POST", "/v1/boards/classic/scores", "{\"result\": 50, \"x\": " + std::string(70 * 1024, '1') + "}", 413},
             {"POST", "/v1/boards/chess/scores", "{\"result\": 50}", 404},
             {"POST", "/v1/boards/classic';%20DROP%20TABLE%20bests;--/scores", "{\"result\": 50}", 404},
             {"GET", "/v1/boards/classic'%20OR%20'1'='1/top", "", 404},
             {"GET", "/v1/boards/classic/top?limit=0", "", 400},
             {"GET", "/v1/boards/classic/top?limit=101", "", 400},
             {"GET", "/v1/boards/classic/top?limit=1;DROP", "", 400},
             {"GET", "/v1/boards/classic/top?limit=%zz", "", 400},
             {"GET", "/v1/boards/classic/around/me?span=-1", "", 400},
             {"GET", "/v1/boards/classic/around/me?span=99999999999", "", 400},
             {"DELETE", "/v1/boards/classic/top", "", 405},
             {"GET", "/v1/nothing", "", 404},
         }) {
        // Sent with a good token, so the refusal comes from the input and not from a 401.
        const Reply r = server->as(token, c.method, c.path, c.body);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.path << " " << c.body.substr(0, 60);
        // Even the 404 and 405 answers carry the JSON error, so a client can read refusals in one
        // way.
        EXPECT_TRUE(r.json.contains("error") && r.json.contains("message")) << r.body;
    }
    // Most of the refused posts carry a 50 in some form. As a board keeps the higher result, one
    // that slipped through would show here in place of 42.
    const Reply top = server->call("GET", "/v1/boards/classic/top");
    ASSERT_EQ(top.json["rows"].size(), 1u);
    EXPECT_EQ(top.json["rows"][0]["result"], 42);
}

}  // namespace

// Without this line the TEST_P bodies would have no store to run against. store_test_name gives
// each run its name.
INSTANTIATE_TEST_SUITE_P(Stores, ApiTest, kStores, store_test_name);
