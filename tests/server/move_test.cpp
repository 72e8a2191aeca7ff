// Moving to another device through the API, against each store: a code names the
// account for an hour and is spent once; its claimer takes the account, its name and its
// last backup, and the old device's token is known no more; every other code, and
// another player's backup, gives nothing.
#include <gtest/gtest.h>

#include "server/server_fixture.hpp"

namespace {

class MoveTest : public StoreTest {
protected:
    Reply backup(const std::string& token, const nlohmann::json& progress) {
        return server->as(token, "PUT", "/v1/players/me/backup", nlohmann::json{{"progress", progress}}.dump());
    }
    std::string code(const std::string& token, const nlohmann::json& body = nlohmann::json::object()) {
        const Reply r = server->as(token, "POST", "/v1/players/me/move-codes", body.dump());
        EXPECT_EQ(r.status, 201) << r.body;
        return r.json.value("code", "");
    }
    Reply claim(const std::string& token, const std::string& code) {
        return server->as(token, "POST", "/v1/moves", nlohmann::json{{"code", code}}.dump());
    }
};

TEST_P(MoveTest, ACodeMovesTheAccountAndItsLastBackupOnce) {
    const std::string old_device = server->new_player(), new_device = server->new_player();
    ASSERT_EQ(server->as(old_device, "PUT", "/v1/players/me/name", "{\"name\": \"Ana\"}").status, 200);
    ASSERT_EQ(server->as(old_device, "POST", "/v1/boards/classic/scores", "{\"result\": 70}").status, 200);
    ASSERT_EQ(backup(old_device, {{"stars", 5}}).status, 200);
    ASSERT_EQ(backup(old_device, {{"stars", 40}}).status, 200);  // each backup replaces the last

    const std::string c = code(old_device);
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c.find_first_of("01ILO"), std::string::npos) << c;

    // Typed in small letters with a space, it is the same code.
    std::string typed = c.substr(0, 5) + " " + c.substr(5);
    for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Reply moved = claim(new_device, typed);
    ASSERT_EQ(moved.status, 200) << moved.body;
    EXPECT_EQ(moved.json["name"], "Ana");
    EXPECT_EQ(moved.json["progress"], (nlohmann::json{{"stars", 40}}));
    const std::string token = moved.json["token"];

    // The new device is the account now: its bests and name are the new token's.
    const Reply mine = server->as(token, "GET", "/v1/boards/classic/me");
    ASSERT_EQ(mine.json["rows"].size(), 1u);
    EXPECT_EQ(mine.json["rows"][0]["result"], 70);
    EXPECT_EQ(mine.json["rows"][0]["name"], "Ana");
    // The old device's token is known no more: it signs up as a new player.
    EXPECT_EQ(server->as(old_device, "GET", "/v1/boards/classic/me").status, 401);

    // Spent once: a second claim, by anyone, says so.
    const Reply again = claim(server->new_player(), c);
    EXPECT_EQ(again.status, 410);
    EXPECT_EQ(again.json["error"], "code_spent");
    EXPECT_EQ(again.json["message"], "That code was used already. Ask your other device for a new one.");
}

TEST_P(MoveTest, CodesThatMoveNothing) {
    const std::string a = server->new_player(), b = server->new_player();
    ASSERT_EQ(backup(a, {{"stars", 12}}).status, 200);

    const std::string expiring = code(a);
    server->now_seconds += 60 * 60;  // an hour on, to the second
    const std::string replaced = code(a);
    const std::string own = code(a);  // replaces the one before it

    const std::string unknown = own == "2345678923" ? "3456789234" : "2345678923";
    struct Case {
        std::string who, code;
        long status;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {"expired", expiring, 410, "code_expired"},
             {"replaced by a newer one", replaced, 410, "code_replaced"},
             {"wrong", unknown, 404, "unknown_code"},
             {"too short", own.substr(0, 9), 400, "bad_code"},
             {"a letter no code has", own.substr(0, 9) + "O", 400, "bad_code"},
             {"SQL", "' OR '1'='1", 400, "bad_code"},
         }) {
        const Reply r = claim(b, c.code);
        EXPECT_EQ(r.status, c.status) << c.who << ": " << r.body;
        EXPECT_EQ(r.json.value("error", ""), c.error) << c.who;
        EXPECT_FALSE(r.json.contains("progress")) << c.who;
    }
    EXPECT_EQ(claim(a, own).json.value("error", ""), "own_code");
    EXPECT_EQ(server->as(b, "POST", "/v1/moves", "{\"code\": 12}").status, 400);
    EXPECT_EQ(server->call("POST", "/v1/moves", nlohmann::json{{"code", own}}.dump()).status, 401);

    // None of those spent it, and none moved a token: a's code still moves a to b.
    EXPECT_EQ(server->as(a, "GET", "/v1/players/me/achievements").status, 200);
    const Reply moved = claim(b, own);
    ASSERT_EQ(moved.status, 200) << moved.body;
    EXPECT_EQ(moved.json["progress"], (nlohmann::json{{"stars", 12}}));
}

TEST_P(MoveTest, ABackupIsOnlyEverReadByTheClaimOfItsOwnersCode) {
    const std::string a = server->new_player(), b = server->new_player(), c = server->new_player();
    ASSERT_EQ(backup(a, {{"stars", 1}}).status, 200);
    ASSERT_EQ(backup(b, {{"stars", 2}}).status, 200);
    // A code taken with the progress of the moment keeps that as the backup.
    const std::string of_b = code(b, {{"progress", {{"stars", 3}}}});
    const Reply moved = claim(c, of_b);
    ASSERT_EQ(moved.status, 200) << moved.body;
    EXPECT_EQ(moved.json["progress"], (nlohmann::json{{"stars", 3}}));
    // There is no route that reads a backup back, by any token.
    EXPECT_EQ(server->as(a, "GET", "/v1/players/me/backup").status, 405);

    // A player with no backup moves with none.
    const std::string empty = code(server->new_player());
    EXPECT_TRUE(claim(server->new_player(), empty).json["progress"].is_null());

    for (const std::string& body : {std::string("{}"), std::string("{\"progress\": [1]}"),
                                    std::string("{\"progress\": \"x\"}"),
                                    "{\"progress\": {\"x\": \"" + std::string(17 * 1024, 'a') + "\"}}"})
        EXPECT_EQ(server->as(a, "PUT", "/v1/players/me/backup", body).status, 400) << body.substr(0, 40);
    EXPECT_EQ(server->call("PUT", "/v1/players/me/backup", "{\"progress\": {}}").status, 401);
}

INSTANTIATE_TEST_SUITE_P(Stores, MoveTest, kStores, store_test_name);

}  // namespace
