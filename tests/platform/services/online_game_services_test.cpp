// The online provider against a stand-in server that answers as the test says: what a
// post carries, the outbox across a restart and a kill -9, back-off and Retry-After, bad
// answers of every kind, a slow server and one that goes away and comes back.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "build_settings.hpp"
#include "platform/file_storage.hpp"
#include "platform/json_text.hpp"
#include "platform/services/curl_http.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/online_game_services.hpp"
#include "support/fake_server.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Reply = FakeServer::Reply;
using Request = FakeServer::Request;

// The tests' wall clock: 2027-01-15 08:00 UTC, and the tickets' week from it.
constexpr std::int64_t kWall = 1'800'000'000;
constexpr std::int64_t kWeek = 7 * 24 * 60 * 60;

// A server that plays its part: sign-ups, tickets and the daily board, posts (each
// Idempotency-Key counted once, as the real server keeps them) and board reads.
struct GoodServer {
    std::mutex mutex;
    std::set<std::string> keys;  // of the game posts
    int tickets = 0;
    Reply operator()(const Request& r) {
        if (r.method == "POST" && r.target == "/v1/players") return Reply::json(201, R"({"id": 7, "token": "tok-7"})");
        if (r.method == "POST" && r.target == "/v1/games") {
            std::lock_guard<std::mutex> lock(mutex);
            const std::string mode = nlohmann::json::parse(r.body).value("mode", "");
            ++tickets;
            return Reply::json(200, nlohmann::json{{"ticket", "t-" + mode + "-" + std::to_string(tickets)},
                                                   {"seed", 100 + tickets}, {"expires", kWall + kWeek}}.dump());
        }
        if (r.target == "/v1/daily")
            return Reply::json(200, nlohmann::json{{"date", "2027-01-15"}, {"seed", 9007199254740991LL},
                                                   {"ticket", "t-daily"}, {"expires", kWall + 16 * 3600}}.dump());
        if (r.method == "POST" || r.method == "PUT") {
            std::lock_guard<std::mutex> lock(mutex);
            if (r.target.starts_with("/v1/boards/")) keys.insert(r.header("idempotency-key"));
            return Reply::json(200, R"({"result": 1, "rank": 1})");
        }
        if (r.target.find("/top") != std::string::npos)
            return Reply::json(200, R"({"rows": [{"rank": 1, "player": 3, "name": "Ann", "result": 9000, "day": "2027-01-01"},
                                                 {"rank": 2, "player": 7, "name": "Player 7", "result": 500, "day": "2027-01-02"}]})");
        if (r.target.find("/around/me") != std::string::npos)
            return Reply::json(200, R"({"rows": [{"rank": 2, "player": 7, "name": "Player 7", "result": 500, "day": "2027-01-02"}]})");
        return Reply::json(404, R"({"error": "not_found", "message": "no such route"})");
    }
};

class OnlineServices : public ::testing::Test {
protected:
    fs::path dir = make_temp_dir("stackwell-online");
    Log log;
    FileStorage storage{dir, log};
    LocalGameServices local{dir / kGameServicesFile, {}, true, log};
    CurlHttp http{log, 2};
    double clock = 1000;  // the provider's steady clock, in seconds
    std::int64_t wall = kWall;
    std::shared_ptr<GoodServer> good = std::make_shared<GoodServer>();

    ~OnlineServices() override { fs::remove_all(dir); }

    FakeServer::Handler good_handler() {
        return [g = good](const Request& r) { return (*g)(r); };
    }
    std::unique_ptr<OnlineGameServices> online(const FakeServer& server) {
        return std::make_unique<OnlineGameServices>(server.address(), http, storage, local, log, [this] { return clock; },
                                                    [this] { return wall; });
    }
    static GameTicket ticket(std::string board) { return {"t-" + board, 5, std::move(board), kWall + kWeek}; }
    // Pumps, as the frames do, until `done` or `seconds` of real time.
    template <class Done>
    bool settle(OnlineGameServices& s, Done done, double seconds = 3) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            s.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    nlohmann::json outbox() {
        std::string why;
        auto j = parse_json(storage.read_text(kOutboxFile).value_or("null"), why);
        return j ? (*j)["posts"] : nlohmann::json();
    }
};

TEST_F(OnlineServices, PostsCarryTheTokenAndAKeyAndLeaveTheOutboxOnlyWhenAnswered) {
    FakeServer server(good_handler());
    auto s = online(server);
    s->post_game(ticket("timer"), "replay-500");
    s->post_score(settings::kLeaderboardClassic, 300);  // a score alone stays in the own bests
    s->post_achievement(settings::kAch2048, 100);
    s->post_achievement(settings::kAch2048, 100);  // posted again once earned: heard once
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));

    const auto signup = server.requests_to("/v1/players");
    ASSERT_EQ(signup.size(), 3u) << "a sign-up, the name offered, the achievement";
    EXPECT_EQ(signup[0].target, "/v1/players");
    EXPECT_FALSE(signup[0].header("idempotency-key").empty());
    const auto scores = server.requests_to("/v1/boards/");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].target, "/v1/boards/timer/games");
    EXPECT_EQ(nlohmann::json::parse(scores[0].body), (nlohmann::json{{"ticket", "t-timer"}, {"replay", "replay-500"}}));
    EXPECT_EQ(scores[0].header("authorization"), "Bearer tok-7");
    EXPECT_EQ(scores[0].header("idempotency-key").size(), 32u);
    EXPECT_EQ(server.requests_to("/v1/players/me/achievements").size(), 1u);
    EXPECT_EQ(outbox(), nlohmann::json::array()) << "answered posts leave the outbox";
    EXPECT_EQ(local.bests().size(), 1u) << "the score is kept in the own bests";

    // The boards come in, the player's own row marked in the top too.
    s->refresh_boards();
    ASSERT_TRUE(settle(*s, [&] { return s->board_rows("timer").around.size() == 1; }));
    const BoardRows timer = s->board_rows("timer");
    EXPECT_TRUE(timer.online);
    ASSERT_EQ(timer.top.size(), 2u);
    EXPECT_FALSE(timer.top[0].mine);
    EXPECT_TRUE(timer.top[1].mine);
}

TEST_F(OnlineServices, FailuresBackOffWithJitterAndRespectRetryAfter) {
    int posts = 0;
    FakeServer server([&, g = good](const Request& r) {
        if (!r.target.starts_with("/v1/boards/")) return (*g)(r);
        ++posts;
        if (posts == 1) return Reply::json(503, R"({"error": "store", "message": "try later"})");
        if (posts == 2) return Reply::json(429, R"({"error": "rate", "message": "slow down"})", "Retry-After: 30\r\n");
        return (*g)(r);
    });
    auto s = online(server);
    ASSERT_TRUE(settle(*s, [&] { return s->signed_in(); }));
    s->post_game(ticket("timer"), "replay-700");
    ASSERT_TRUE(settle(*s, [&] { return http.in_flight() == 0 && posts == 1; }));

    // The first wait is half to all of a second; the next, after a 429, never less than asked.
    clock += 0.45;
    settle(*s, [&] { return false; }, 0.3);
    EXPECT_EQ(posts, 1) << "no retry before the back-off";
    clock += 0.6;
    ASSERT_TRUE(settle(*s, [&] { return posts == 2 && http.in_flight() == 0; }));
    clock += 29;
    settle(*s, [&] { return false; }, 0.3);
    EXPECT_EQ(posts, 2) << "Retry-After: 30 is waited out";
    clock += 1.5;
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    const auto sent = server.requests_to("/v1/boards/timer/games");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[2].header("idempotency-key")) << "a retry is the same post";
    EXPECT_EQ(good->keys.size(), 1u);
}

// Answers no server of ours sends are taken as no answer: nothing crashes, nothing is
// believed, and the provider tries again later.
TEST_F(OnlineServices, BadAnswersAreTakenWithoutACrash) {
    const std::string huge = "{\"token\": \"" + std::string(10 << 20, 'x') + "\"}";
    const std::vector<std::pair<std::string, Reply>> cases = {
        {"bad JSON", Reply::json(201, "{\"id\": 7, \"token\": ")},
        {"a 10 MB body", Reply::json(201, huge)},
        {"wrong types", Reply::json(201, R"({"id": [1], "token": 5, "rows": "none"})")},
        {"closed mid-body", {"HTTP/1.1 201 X\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"token\": \"t"}},
        {"not HTTP", {"hello\r\n\r\n"}},
        {"nothing at all", {""}},
        {"an empty success", Reply::json(200, "")},
        {"a deep nest", Reply::json(201, std::string(10000, '[') + std::string(10000, ']'))},
    };
    for (const auto& [name, bad] : cases) {
        SCOPED_TRACE(name);
        storage.write_text(kAccountFile, "{}");
        FakeServer server([bad = bad](const Request&) { return bad; });
        auto s = online(server);
        s->refresh_boards();
        settle(*s, [&] { return http.in_flight() == 0; });
        EXPECT_FALSE(s->signed_in());
        EXPECT_FALSE(s->board_rows("timer").online) << "the boards read as offline";
        server.set_handler(good_handler());
        clock += OnlineGameServices::kMostBackoffSeconds;
        EXPECT_TRUE(settle(*s, [&] { return s->signed_in(); })) << "and the next try signs up";
    }
    // Rows of the wrong shape are left out.
    FakeServer server(good_handler());
    auto s = online(server);
    s->refresh_boards();
    ASSERT_TRUE(settle(*s, [&] { return s->board_rows("classic").top.size() == 2; }));
    server.set_handler([](const Request&) {
        return Reply::json(200, R"({"rows": [{"rank": "1", "name": 5, "result": 1.5}, 7, {"rank": 1, "result": 3}]})");
    });
    s->refresh_boards();
    settle(*s, [&] { return http.in_flight() == 0; });
    const BoardRows rows = s->board_rows("classic");
    ASSERT_EQ(rows.top.size(), 1u) << "only the row of the right shape";
    EXPECT_EQ(rows.top[0].result, 3);
}

TEST_F(OnlineServices, TheOutboxOutlivesARestartAndADamagedOneIsKeptAside) {
    FakeServer server([](const Request&) { return Reply::json(503, "{}"); });
    std::string key;
    {
        auto s = online(server);
        s->post_game(ticket("classic"), "replay-42");
        const auto posts = outbox();
        ASSERT_EQ(posts.size(), 1u) << "in the file before it is sent";
        key = posts[0]["key"];
        settle(*s, [&] { return http.in_flight() == 0; });
    }
    server.set_handler(good_handler());
    {
        auto s = online(server);
        ASSERT_TRUE(settle(*s, [&] { return !s->busy(); })) << "each start tries at once";
    }
    const auto sent = server.requests_to("/v1/boards/classic/games");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("idempotency-key"), key);

    storage.write_text(kOutboxFile, R"({"posts": [{"key": "k1", "method": "POST", "path": "/v1/boards/timer/games",
                                       "body": {"ticket": "t", "replay": "r"}}, {"key": 5}, "junk"]})");
    log.take();
    {
        auto s = online(server);
        ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    }
    EXPECT_TRUE(fs::exists(dir / (std::string(kOutboxFile) + ".bak"))) << "the damaged file is kept aside";
    EXPECT_EQ(server.requests_to("/v1/boards/timer/games").size(), 1u) << "what could be read of it is still sent";
    const auto lines = log.take();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("damaged") != l.npos; }));
}

// The answer takes five seconds; a frame's poll never waits for it.
TEST_F(OnlineServices, ASlowServerCostsNoFrame) {
    FakeServer server([g = good](const Request& r) {
        Reply reply = (*g)(r);
        reply.delay_ms = 5000;
        return reply;
    });
    auto s = online(server);
    s->post_game(ticket("timer"), "replay-1");
    s->refresh_boards();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60; ++frame) s->pump();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
        << "sixty frames' polls while the server is still thinking";
    EXPECT_GT(http.in_flight(), 0);
}

TEST_F(OnlineServices, AServerThatGoesAwayAndComesBack) {
    auto server = std::make_unique<FakeServer>(good_handler());
    const int port = server->port();
    auto s = online(*server);
    s->refresh_boards();
    ASSERT_TRUE(settle(*s, [&] { return !s->busy() && s->board_rows("timer").online; }));
    server.reset();
    s->post_game(ticket("timer"), "replay-64");
    s->refresh_boards();
    settle(*s, [&] { return http.in_flight() == 0; });
    EXPECT_FALSE(s->reachable());
    EXPECT_FALSE(s->board_rows("timer").online) << "offline, the own bests";
    EXPECT_EQ(s->queued(), 1u);

    server = std::make_unique<FakeServer>(good_handler(), port);
    clock += OnlineGameServices::kMostBackoffSeconds;
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    EXPECT_TRUE(s->reachable());
    EXPECT_EQ(server->requests_to("/v1/boards/timer/games").size(), 1u);
}

// A new player is offered a name; a refused one says why in the server's words; with
// Play online off nothing is sent, and what waits goes once it is on again.
TEST_F(OnlineServices, TheNameAndPlayOnline) {
    FakeServer server([g = good](const Request& r) {
        if (r.target == "/v1/players/me/name" && r.body.find("Player") == std::string::npos)
            return Reply::json(422, R"({"error": "bad_name", "message": "A name has at most 16 characters"})");
        return (*g)(r);
    });
    auto s = online(server);
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    const auto offered = server.requests_to("/v1/players/me/name");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(offered[0].body)["name"], s->name());
    EXPECT_TRUE(s->name().starts_with("Player ")) << s->name();

    s->set_name("A name far too long for the boards");
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    EXPECT_EQ(s->name_refusal(), "A name has at most 16 characters.");  // told as a sentence
    EXPECT_EQ(s->queued(), 0u) << "a refusal is not tried again";

    s->set_plays_online(false);
    const std::size_t before = server.requests().size();
    s->post_game(ticket("timer"), "replay-3000");
    s->set_name("Player 1234");
    s->refresh_boards();
    settle(*s, [&] { return false; }, 0.3);
    EXPECT_EQ(server.requests().size(), before) << "off, nothing is sent";
    EXPECT_FALSE(s->board_rows("timer").online);
    EXPECT_EQ(s->queued(), 1u) << "the name waits; the game was only kept here";
    {
        auto again = online(server);  // the choice is kept
        EXPECT_FALSE(again->plays_online());
    }
    s->set_plays_online(true);
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    EXPECT_TRUE(s->name_refusal().empty()) << s->name_refusal();
    EXPECT_EQ(server.requests_to("/v1/boards/").size(), 0u);
}

// Signed in, the provider holds a few tickets of each mode at once and today's daily
// board; a ticket taken is gone for good and another is asked for; the tickets outlive a
// restart, a damaged file is kept aside, and an expired ticket is neither handed out nor
// posted.
TEST_F(OnlineServices, TicketsAreHeldAheadTakenOnceAndDroppedWhenExpired) {
    FakeServer server(good_handler());
    std::optional<GameTicket> taken;
    {
        auto s = online(server);
        ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
        EXPECT_EQ(s->tickets("classic"), OnlineGameServices::kTicketsEach);
        EXPECT_EQ(s->tickets("timer"), OnlineGameServices::kTicketsEach);
        taken = s->take_ticket("timer");
        ASSERT_TRUE(taken);
        EXPECT_TRUE(taken->ticket.starts_with("t-timer-")) << taken->ticket;
        EXPECT_EQ(s->tickets("timer"), OnlineGameServices::kTicketsEach - 1);
        ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
        EXPECT_EQ(s->tickets("timer"), OnlineGameServices::kTicketsEach) << "topped up again";
    }
    const int asked = good->tickets;
    server.set_handler([](const Request&) { return Reply::json(503, "{}"); });
    {
        auto s = online(server);  // offline: the tickets held still deal ranked games
        const std::optional<GameTicket> again = s->take_ticket("timer");
        ASSERT_TRUE(again);
        EXPECT_NE(again->ticket, taken->ticket) << "a ticket is handed out once";
        ASSERT_TRUE(s->daily());
        EXPECT_EQ(s->daily()->seed, 9007199254740991u) << "the largest seed a page reads exactly";
    }
    EXPECT_EQ(good->tickets, asked);

    wall = kWall + kWeek;  // a week on: every ticket held has expired
    log.take();
    {
        auto s = online(server);
        EXPECT_FALSE(s->take_ticket("classic"));
        EXPECT_FALSE(s->daily()) << "yesterday's daily board is no more";
        s->post_game(*taken, "replay");
        EXPECT_EQ(s->queued(), 0u) << "an expired ticket's game is never posted";
    }
    const auto lines = log.take();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("expired") != l.npos; }));

    storage.write_text(kTicketsFile, R"({"tickets": [{"ticket": "a", "seed": 1, "board": "classic", "expires": 1900000000}, 7]})");
    wall = kWall;
    {
        auto s = online(server);
        EXPECT_TRUE(fs::exists(dir / (std::string(kTicketsFile) + ".bak"))) << "the damaged file is kept aside";
        const std::optional<GameTicket> kept = s->take_ticket("classic");
        ASSERT_TRUE(kept) << "what could be read of it is kept";
        EXPECT_EQ(kept->ticket, "a");
    }
}

// Today's daily ticket deals every daily game until one is finished: that one is posted
// to the daily board and ranked, and the games after it are practice.
TEST_F(OnlineServices, TheFirstFinishedDailyGameIsTheRankedOne) {
    FakeServer server([g = good](const Request& r) {
        if (r.target == "/v1/boards/daily-classic/games") return Reply::json(200, R"({"result": 88, "rank": 4})");
        return (*g)(r);
    });
    auto s = online(server);
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    ASSERT_TRUE(s->daily());
    EXPECT_EQ(s->daily()->date, "2027-01-15");
    EXPECT_FALSE(s->daily()->played);
    const std::optional<GameTicket> first = s->take_ticket("daily-classic");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->seed, s->daily()->seed);
    EXPECT_EQ(s->take_ticket("daily-classic"), first) << "a daily game left half way leaves the ranked game to play";

    s->post_game(*first, "replay");
    EXPECT_TRUE(s->daily()->played);
    EXPECT_FALSE(s->take_ticket("daily-classic")) << "the next daily game is practice";
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    EXPECT_EQ(server.requests_to("/v1/boards/daily-classic/games").size(), 1u);
    EXPECT_EQ(s->daily()->rank, 4);

    auto again = online(server);  // and after a restart
    EXPECT_TRUE(again->daily()->played);
    EXPECT_EQ(again->daily()->rank, 4);
    wall += 16 * 3600;  // past midnight UTC: a new day's board to play
    EXPECT_FALSE(again->daily());
    ASSERT_TRUE(settle(*again, [&] { return !again->busy(); }));
    settle(*again, [&] { return false; }, 0.2);
    EXPECT_EQ(server.requests_to("/v1/daily").size(), 2u) << "a server still on the 15th is asked again later, not at once";
    EXPECT_FALSE(again->daily());
}

// A child posts and is killed by SIGKILL while the server still holds its answer; the
// next start sends the same post again, under the same key, so it counts once.
TEST_F(OnlineServices, KillNineBetweenASendAndItsAnswerLosesNothingAndDoublesNothing) {
    std::atomic<bool> hold{true};
    FakeServer server([&, g = good](const Request& r) {
        // The first post's answer waits until the child is gone.
        while (r.target.starts_with("/v1/boards/") && hold) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return (*g)(r);
    });
    {  // signed up first, so the child's one request is the post
        auto s = online(server);
        ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log child_log;
        FileStorage child_storage(dir, child_log);
        LocalGameServices child_local(dir / kGameServicesFile, {}, false, child_log);
        CurlHttp child_http(child_log, 30);
        OnlineGameServices s(server.address(), child_http, child_storage, child_local, child_log);
        s.post_game(ticket("timer"), "replay-2048");
        for (;;) {
            s.pump();
            usleep(1000);
        }
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.requests_to("/v1/boards/").empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(server.requests_to("/v1/boards/").size(), 1u) << "the post was under way when the child died";
    hold = false;

    auto s = online(server);
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    const auto sent = server.requests_to("/v1/boards/timer/games");
    ASSERT_EQ(sent.size(), 2u) << "sent again after the restart";
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    EXPECT_EQ(good->keys.size(), 1u) << "one post for the server";
}

// A replay to watch: fetched by its number alone, and every answer that is not one said
// in plain words.
TEST_F(OnlineServices, AReplayIsFetchedByItsNumberAndAnyOtherAnswerSaysWhy) {
    using State = FetchedReplay::State;
    const std::vector<std::tuple<const char*, Reply, State, std::string>> cases = {
        {"the replay", Reply::json(200, R"({"id": 5, "replay": "U1dSUAEB"})"), State::ready, ""},
        {"none kept", Reply::json(404, R"({"error": "not_found"})"), State::failed, "the server has no such replay."},
        {"bad JSON", Reply::json(200, R"({"id": 5, "replay": )"), State::failed, "the server did not send it."},
        {"a wrong type", Reply::json(200, R"({"id": 5, "replay": 5})"), State::failed, "the server did not send it."},
        {"down", Reply::json(503, "{}"), State::failed, "the server cannot be reached."},
        {"closed mid-body", {"HTTP/1.1 200 X\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"replay\": \"U"},
         State::failed, "the server cannot be reached."},
    };
    for (const auto& [name, reply, state, why] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> asked;
        std::mutex mutex;
        FakeServer server([&, reply = reply](const Request& r) {
            if (!r.target.starts_with("/v1/replays/")) return (*good)(r);
            std::lock_guard<std::mutex> lock(mutex);
            asked.push_back(r.target);
            return reply;
        });
        auto s = online(server);
        s->fetch_replay("5");
        EXPECT_EQ(s->fetched_replay("5").state, State::fetching);
        ASSERT_TRUE(settle(*s, [&] { return s->fetched_replay("5").state != State::fetching; }));
        EXPECT_EQ(s->fetched_replay("5").state, state);
        EXPECT_EQ(s->fetched_replay("5").why, why);
        EXPECT_EQ(s->fetched_replay("5").replay, state == State::ready ? "U1dSUAEB" : "");
        // What is no number never reaches the address.
        s->fetch_replay("5/../../players");
        EXPECT_EQ(s->fetched_replay("5/../../players").why, "there is no such replay.");
        settle(*s, [&] { return http.in_flight() == 0; });
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(asked, std::vector<std::string>{"/v1/replays/5"});
    }
}

// A code typed here moves the account to this device. Its answer holds the account's new
// token: one lost on the way is asked for again as the same claim (the same key, so the
// server answers it again rather than calling the code spent), and the device then posts
// as the account it took.
TEST_F(OnlineServices, AClaimWhoseAnswerWasLostIsSentAgainAsTheSameClaim) {
    std::mutex mutex;
    std::vector<std::string> claim_keys;
    FakeServer server([&, good = good_handler()](const Request& r) {
        if (r.target != "/v1/moves") return good(r);
        std::lock_guard<std::mutex> lock(mutex);
        claim_keys.push_back(r.header("idempotency-key"));
        if (claim_keys.size() == 1) return Reply::json(503, R"({"error": "store_unavailable", "message": "later"})");
        return Reply::json(200, R"({"id": 9, "token": "tok-9", "name": "Ana", "progress": {"version": 1}})");
    });
    auto s = online(server);
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    const auto failed = [&] { return s->move_step().phase == MoveStep::Phase::failed; };

    s->claim_move("ABCDE FGHJK");
    ASSERT_TRUE(settle(*s, failed));
    EXPECT_EQ(s->move_step().message, "The server cannot be reached. Try again once you are online.");
    EXPECT_EQ(s->take_moved_progress(), std::nullopt);
    s->claim_move("ABCDE FGHJK");
    ASSERT_TRUE(settle(*s, [&] { return s->move_step().phase == MoveStep::Phase::done; }));
    ASSERT_EQ(claim_keys.size(), 2u);
    EXPECT_FALSE(claim_keys[0].empty());
    EXPECT_EQ(claim_keys[0], claim_keys[1]);

    EXPECT_EQ(s->take_moved_progress(), std::optional<std::string>(R"({"version":1})"));
    EXPECT_EQ(s->take_moved_progress(), std::nullopt) << "handed over once";
    EXPECT_EQ(s->player_id(), "9");
    EXPECT_EQ(s->name(), "Ana");
    EXPECT_TRUE(s->name_offered()) << "the name came with the account";
    s->post_achievement("coin-star", 100);
    ASSERT_TRUE(settle(*s, [&] { return !s->busy(); }));
    const auto posts = server.requests_to("/v1/players/me/achievements");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().header("authorization"), "Bearer tok-9");

    // Another code is another claim.
    s->claim_move("KLMNP QRSTU");
    ASSERT_TRUE(settle(*s, [&] { return s->move_step().phase != MoveStep::Phase::waiting; }));
    ASSERT_EQ(claim_keys.size(), 3u);
    EXPECT_NE(claim_keys[2], claim_keys[1]);
}

}  // namespace
