// The server when things go wrong: an instance killed under a load of posts, two
// instances on one PostgreSQL and Redis, PostgreSQL stopped for five seconds, Redis
// flushed. Nothing acknowledged is lost, and the server mends without a restart.
#include <csignal>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "server/databases.hpp"
#include "server/server_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

using Steady = std::chrono::steady_clock;

// The settings that put a process on the kind of store, in a folder of the test's.
std::vector<std::string> store_args(StoreKind kind, const std::filesystem::path& dir) {
    // For PostgreSQL a call creates a new database, so two processes share data when they are
    // given the same returned arguments, not when this is called twice. The unchecked get() calls
    // rely on SetUp having skipped the test where either server is missing.
    if (kind == StoreKind::sqlite) return {"--store", "sqlite:" + (dir / "s.db").string()};
    return {"--store", "postgres:" + LocalPostgres::get()->new_database(), "--redis",
            "redis://127.0.0.1:" + std::to_string(LocalRedis::get()->port())};
}

// Signs up a player and returns the token, or an empty string for a status other than 201.
std::string new_player(unsigned short port) {
    const Reply r = http_call(port, "POST", "/v1/players", "{}");
    return r.status == 201 ? r.json["token"].get<std::string>() : "";
}

Reply post(unsigned short port, const std::string& token, long long result, const std::string& board = "timer") {
    return http_call(port, "POST", "/v1/boards/" + board + "/scores", "{\"result\": " + std::to_string(result) + "}",
                     {"Authorization: Bearer " + token});
}

// Runs a test against the kind of store in its parameter, with a temporary folder for that test.
// DeploymentTest reuses the same setup and skipping.
class FaultTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        std::string why;
        // PostgreSQL is asked first and the check stops at the first one missing, so why holds the
        // reason for that one.
        if (GetParam() == StoreKind::postgres && (!LocalPostgres::get(&why) || !LocalRedis::get(&why)))
            GTEST_SKIP() << "no PostgreSQL and Redis to test against: " << why;
        dir = make_temp_dir("stackwell-faults");
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown runs after a skip too, when dir was never set.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

// Kills the server in the middle of its answers, starts another on the same store and compares
// what the clients were told with what the store holds.
TEST_P(FaultTest, EveryPostAcknowledgedBeforeAKill9IsKept) {
    // Port 0 lets the system choose, so the second process does not depend on the first one's port
    // being free again.
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--unverified", "timer", "--rate-limit", "0"};
    const auto store = store_args(GetParam(), dir);
    args.insert(args.end(), store.begin(), store.end());
    auto victim = std::make_unique<ServerProcess>(args);
    ASSERT_NE(victim->port(), 0) << victim->errors();

    // Eight players each post a rising result as fast as they are answered.
    constexpr int kPlayers = 8;
    std::vector<std::string> tokens;
    for (int i = 0; i < kPlayers; ++i) tokens.push_back(new_player(victim->port()));
    // Thread i writes element i and no other, and the main thread reads them after the joins, so
    // no lock is needed.
    std::vector<long long> acknowledged(kPlayers, 0);
    std::atomic<bool> go{true};
    std::vector<std::thread> load;
    for (int i = 0; i < kPlayers; ++i)
        load.emplace_back([&, i] {
            // Stops at the first post that is not answered with 200. If 1, 2 and 3 are answered
            // and the kill comes during 4, acknowledged holds 3.
            for (long long result = 1; go; ++result)
                if (post(victim->port(), tokens[i], result).status == 200) acknowledged[i] = result;
                else break;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // SIGKILL cannot be caught, so the server has no chance to flush or finish anything. The flag
    // go is cleared after it, so that the load is still running when the kill lands.
    victim->stop(SIGKILL);
    go = false;
    for (auto& t : load) t.join();

    ServerProcess after(args);
    ASSERT_NE(after.port(), 0) << after.errors();
    long long counted = 0;
    for (int i = 0; i < kPlayers; ++i) {
        // Without an answered post the check for this player would prove nothing.
        ASSERT_GT(acknowledged[i], 0) << "player " << i << " had no post answered";
        const Reply me = http_call(after.port(), "GET", "/v1/boards/timer/me", "", {"Authorization: Bearer " + tokens[i]});
        ASSERT_EQ(me.status, 200) << me.body;
        // At least, not equal: a post may have been stored just before the kill without its answer
        // getting out, so after an acknowledged 3 the store may rightly show 4.
        EXPECT_GE(me.json["rows"][0]["result"].get<long long>(), acknowledged[i]) << "player " << i;
        // Results start at 1 and rise by one, so a player's last acknowledged result is also the
        // number of posts acknowledged.
        counted += acknowledged[i];
    }
    std::printf("kill -9 under load (%s): %lld acknowledged posts, every one kept\n", store_name(GetParam()).c_str(),
                counted);
}

INSTANTIATE_TEST_SUITE_P(Stores, FaultTest, ::testing::Values(StoreKind::sqlite, StoreKind::postgres), store_test_name);

// A separate name lets these tests be instantiated for PostgreSQL alone; the tests of FaultTest
// are not run again through it.
class DeploymentTest : public FaultTest {};

TEST_P(DeploymentTest, TwoInstancesOnOnePostgresAndRedisServeOneSetOfBoards) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--unverified", "classic"};
    const auto store = store_args(StoreKind::postgres, dir);
    args.insert(args.end(), store.begin(), store.end());
    // The same arguments, and so the same database and Redis, but each process listens on a port
    // of its own.
    ServerProcess one(args), two(args);
    ASSERT_NE(one.port(), 0) << one.errors();
    ASSERT_NE(two.port(), 0) << two.errors();
    const std::string a = new_player(one.port()), b = new_player(two.port());
    ASSERT_EQ(http_call(two.port(), "PUT", "/v1/players/me/name", "{\"name\": \"Bea\"}", {"Authorization: Bearer " + b})
                  .status,
              200);
    // Each post is read at once through the other instance.
    ASSERT_EQ(post(one.port(), a, 50, "classic").status, 200);
    // Player a signed up and posted through the first instance, so this needs both the token and
    // the score to be visible in the second.
    ASSERT_EQ(http_call(two.port(), "GET", "/v1/boards/classic/me", "", {"Authorization: Bearer " + a}).json["rows"][0]["rank"], 1);
    ASSERT_EQ(post(two.port(), b, 60, "classic").status, 200);
    const Reply top = http_call(one.port(), "GET", "/v1/boards/classic/top");
    ASSERT_EQ(top.json["rows"].size(), 2u);
    EXPECT_EQ(top.json["rows"][0]["name"], "Bea");
    EXPECT_EQ(top.json["rows"][1]["result"], 50);
    // A tie set later through one instance ranks behind the earlier one set through the other.
    const std::string c = new_player(two.port());
    ASSERT_EQ(post(one.port(), c, 60, "classic").status, 200);
    // The board is now b with 60, c with 60 and a with 50. The tie goes to b, who posted first, so
    // c is second.
    EXPECT_EQ(http_call(two.port(), "GET", "/v1/boards/classic/me", "", {"Authorization: Bearer " + c}).json["rows"][0]["rank"], 2);
    // A retried post through the other instance gets the first answer.
    const std::vector<std::string> keyed = {"Authorization: Bearer " + a, "Idempotency-Key: retry-7"};
    const Reply first = http_call(one.port(), "POST", "/v1/boards/classic/scores", "{\"result\": 70}", keyed);
    const Reply again = http_call(two.port(), "POST", "/v1/boards/classic/scores", "{\"result\": 70}", keyed);
    // Whole bodies are compared, so the second instance must give back the stored answer and not
    // one computed afresh.
    EXPECT_EQ(again.json, first.json);
    // Nothing either instance wrote names a token.
    for (ServerProcess* p : {&one, &two})
        for (const std::string& token : {a, b, c}) EXPECT_EQ(p->errors().find(token), std::string::npos);
}

TEST_P(DeploymentTest, PostgresStoppedFiveSecondsFailsFastWith503AndRecoversWithoutARestart) {
    // A cluster of its own, since it stops it.
    std::string why;
    // Declared before the server, so it is destroyed after it and the cluster outlives its client.
    // The cluster from get() would not do, as other tests share it.
    const auto own = LocalPostgres::start_own(&why);
    ASSERT_TRUE(own) << why;
    TestServer server(StoreKind::postgres, [&](Settings& s) { s.store = "postgres:" + own->new_database(); });
    const std::string token = server.new_player();
    ASSERT_EQ(server.as(token, "POST", "/v1/boards/timer/scores", "{\"result\": 5}").status, 200);
    std::mutex mu;
    // Both statuses and slowest are guarded by mu and record just the answers that come in while
    // down is set.
    std::map<long, int> statuses;
    double slowest = 0;
    std::atomic<bool> go{true}, down{false};
    std::vector<std::thread> load;
    for (int i = 0; i < 4; ++i)
        load.emplace_back([&, i] {
            for (long long n = 0; go; ++n) {
                const auto start = Steady::now();
                // Threads 1 and 3 read while 0 and 2 post, so both kinds of request are tried
                // during the outage. The posted results rise from 10, above the 5 already there.
                const Reply r = i % 2 ? server.as(token, "GET", "/v1/boards/timer/me")
                                      : server.as(token, "POST", "/v1/boards/timer/scores",
                                                  "{\"result\": " + std::to_string(10 + n) + "}");
                const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
                std::lock_guard lock(mu);
                if (down) {
                    ++statuses[r.status];
                    slowest = std::max(slowest, seconds);
                }
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    own->stop();
    // Set after stop() has returned, so that answers given while the cluster is still shutting
    // down are left out.
    down = true;
    std::this_thread::sleep_for(std::chrono::seconds(5));
    {
        // The threads test down while holding mu. Once this block ends no more answers are
        // recorded, so a 200 from the restarted cluster cannot slip into the counts.
        std::lock_guard lock(mu);
        down = false;
    }
    own->start();
    // Back within seconds, on the same process.
    const auto deadline = Steady::now() + std::chrono::seconds(10);
    long status = 0;
    // Ends at the first 200, or after ten seconds with the last status seen, which the check below
    // then reports.
    while (Steady::now() < deadline && status != 200) {
        status = server.as(token, "GET", "/v1/boards/timer/me").status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    go = false;
    for (auto& t : load) t.join();
    EXPECT_EQ(status, 200);
    EXPECT_GT(statuses[503], 0);
    // The lookup of 503 above adds that key even if it was absent, so a size of 1 means no other
    // status was recorded.
    EXPECT_EQ(statuses.size(), 1u) << "answers while PostgreSQL was down other than 503";
    EXPECT_LT(slowest, 1.0);
    std::printf("PostgreSQL stopped 5 s: %d answers of 503, the slowest in %.3f s; recovered without a restart\n",
                statuses[503], slowest);
}

// Empties Redis while posts and reads go on, then waits for the ranking served with Redis to match
// one worked out from the database without it.
TEST_P(DeploymentTest, RanksAreRightAgainSoonAfterRedisIsFlushedUnderLoad) {
    TestServer server(StoreKind::postgres);
    constexpr int kPlayers = 40;
    std::vector<std::string> tokens;
    for (int i = 0; i < kPlayers; ++i) tokens.push_back(server.new_player());
    std::atomic<bool> go{true};
    std::vector<std::thread> load;
    for (int t = 0; t < 4; ++t)
        load.emplace_back([&, t] {
            for (long long n = 0; go; ++n) {
                // Thread t walks players t, t+4 and so on, and as 4 divides 40 no two threads post
                // for the same player. Thread 1 takes 1, 5, up to 37, then 1 again.
                const std::string& token = tokens[(t + 4 * n) % kPlayers];
                // The results climb by 7 and wrap: n = 142 gives 994 and n = 143 gives 1. So later
                // posts are often worse than earlier ones, and a rebuilt ranking must still show
                // the right result.
                server.as(token, "POST", "/v1/boards/timer/scores", "{\"result\": " + std::to_string(n * 7 % 1000) + "}");
                server.as(token, "GET", "/v1/boards/timer/around/me?span=3");
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // As a restarted Redis would be: no data, and none of the scripts it was given.
    LocalRedis::get()->command("FLUSHALL");
    LocalRedis::get()->command("SCRIPT FLUSH");
    // The load goes on after the flush, so posts also arrive while the ranking is being restored.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    go = false;
    for (auto& t : load) t.join();

    // The record, ranked by PostgreSQL alone, on a server without Redis.
    TestServer truth(StoreKind::sqlite, [&](Settings& s) {
        // Replaces the SQLite store with the first server's own, so both servers read the same
        // database.
        s.store = server_store(server);
        s.redis_host.clear();
    });
    const auto deadline = Steady::now() + std::chrono::seconds(5);
    // Read once, after the load threads have joined, so the record no longer changes. ranked
    // starts as null and differs from it, so the loop asks the server at least once.
    nlohmann::json ranked, expected = truth.call("GET", "/v1/boards/timer/top?limit=100").json;
    while (Steady::now() < deadline && ranked != expected) {
        ranked = server.call("GET", "/v1/boards/timer/top?limit=100").json;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ranked, expected);
    // Guards against two equal but short lists: all 40 players must be on the board, which the
    // limit of 100 leaves room for.
    EXPECT_EQ(expected["rows"].size(), static_cast<std::size_t>(kPlayers));
}

INSTANTIATE_TEST_SUITE_P(Postgres, DeploymentTest, ::testing::Values(StoreKind::postgres), store_test_name);

}  // namespace
