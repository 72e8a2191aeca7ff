// The server as a service: rate limits, CORS, the page's files, size and time limits,
// the health and metrics routes, its settings, and how it stops.
#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include "server/rate_limit.hpp"
#include "server/server_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

// take gives 0 for a granted request, else the seconds to wait. Times are passed in, so nothing
// sleeps. At 4 a second, 250 ms earn one token, which is spent; 10 ms more earn 0.04, so the next
// is refused; 60 seconds would earn 240, but the bucket holds 4.
TEST(RateLimit, ABucketHoldsOneSecondAndRefillsAtTheRate) {
    RateLimiter limits(4);
    const auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(limits.take("a", t0), 0) << i;
    EXPECT_EQ(limits.take("a", t0), 1);
    EXPECT_EQ(limits.take("b", t0), 0);  // each key its own bucket
    EXPECT_EQ(limits.take("a", t0 + std::chrono::milliseconds(250)), 0);
    EXPECT_EQ(limits.take("a", t0 + std::chrono::milliseconds(260)), 1);
    // Idle a long while: full again, but never more than a second's worth.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(limits.take("a", t0 + std::chrono::seconds(60)), 0);
    EXPECT_EQ(limits.take("a", t0 + std::chrono::seconds(60)), 1);
    // A rate of 0 switches limiting off, which the fixture's default settings rely on.
    EXPECT_EQ(RateLimiter(0).take("a", t0), 0);
}

TEST(Service, RateLimitsAnswer429WithRetryAfterAndAreCounted) {
    TestServer server(StoreKind::sqlite, [](Settings& s) { s.rate_limit = 3; });
    std::vector<long> statuses;
    Reply refused;
    // A token comes back every third of a second, so the five calls have to be done sooner than
    // that for just three to pass.
    for (int i = 0; i < 5; ++i) {
        Reply r = server.call("GET", "/v1/boards/classic/top");
        statuses.push_back(r.status);
        if (r.status == 429) refused = r;
    }
    EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 429, 429}));
    EXPECT_EQ(refused.headers["retry-after"], "1");
    EXPECT_EQ(refused.json["error"], "rate_limited");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_NE(server.call("GET", "/metrics").body.find("stackwell_rate_limited_total 2"), std::string::npos);
}

TEST(Service, EachTokenAndEachAddressHasItsOwnBucket) {
    TestServer server(StoreKind::sqlite, [](Settings& s) { s.rate_limit = 3; });
    const std::string token = server.new_player();
    const auto me = [&](const std::string& from) {
        return http_call(server.port(), "GET", "/v1/boards/classic/me", "", {"Authorization: Bearer " + token}, from)
            .status;
    };
    // One token from four addresses: the token's bucket runs dry, no address's does.
    std::vector<long> statuses;
    for (const std::string from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) statuses.push_back(me(from));
    EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 429}));
    // A fresh address and no token: its own bucket, full.
    EXPECT_EQ(http_call(server.port(), "GET", "/v1/boards/classic/top", "", {}, "127.0.0.6").status, 200);
}

TEST(Service, BehindANamedLoadBalancerEachClientHasItsOwnBucket) {
    TestServer server(StoreKind::sqlite, [](Settings& s) {
        s.rate_limit = 2;
        s.proxies = {"127.0.0.7"};
    });
    // The first entry of the header is constant and the client comes last. Were the first one the
    // key, the fourth call through the balancer would meet the emptied bucket; its 200 shows that
    // the last entry counts. The calls sit in braced lists, which C++ evaluates left to right, so
    // the order of the statuses is fixed.
    const auto top = [&](const std::string& from, const std::string& client) {
        return http_call(server.port(), "GET", "/v1/boards/classic/top", "", {"X-Forwarded-For: 10.0.0.9, " + client},
                         from)
            .status;
    };
    // Through the balancer: the clients it names are apart.
    EXPECT_EQ((std::vector<long>{top("127.0.0.7", "203.0.113.1"), top("127.0.0.7", "203.0.113.1"),
                                 top("127.0.0.7", "203.0.113.1"), top("127.0.0.7", "203.0.113.2")}),
              (std::vector<long>{200, 200, 429, 200}));
    // Anyone else's header is not believed: each new "client" is the same peer.
    EXPECT_EQ((std::vector<long>{top("127.0.0.8", "198.51.100.1"), top("127.0.0.8", "198.51.100.2"),
                                 top("127.0.0.8", "198.51.100.3")}),
              (std::vector<long>{200, 200, 429}));
}

TEST(Service, CorsAllowsOnlyThePagesOrigins) {
    TestServer server(StoreKind::sqlite, [](Settings& s) { s.origins = {"https://play.stackwell.example"}; });
    const std::vector<std::string> preflight = {"Access-Control-Request-Method: POST",
                                                "Access-Control-Request-Headers: authorization, idempotency-key"};
    auto asked = preflight;
    asked.push_back("Origin: https://play.stackwell.example");
    Reply ok = server.call("OPTIONS", "/v1/boards/classic/scores", "", asked);
    EXPECT_EQ(ok.status, 204);
    EXPECT_EQ(ok.headers["access-control-allow-origin"], "https://play.stackwell.example");
    EXPECT_NE(ok.headers["access-control-allow-headers"].find("Authorization"), std::string::npos);
    EXPECT_NE(ok.headers["access-control-allow-methods"].find("PUT"), std::string::npos);

    auto foreign = preflight;
    foreign.push_back("Origin: https://evil.example");
    Reply refused = server.call("OPTIONS", "/v1/boards/classic/scores", "", foreign);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.headers.count("access-control-allow-origin"), 0u);

    Reply read = server.call("GET", "/v1/boards/classic/top", "", {"Origin: https://play.stackwell.example"});
    EXPECT_EQ(read.headers["access-control-allow-origin"], "https://play.stackwell.example");
    EXPECT_NE(read.headers["access-control-expose-headers"].find("Retry-After"), std::string::npos);
    // A plain GET from a foreign origin is answered as usual. The missing header is what makes a
    // browser keep the answer from the page's script.
    Reply other = server.call("GET", "/v1/boards/classic/top", "", {"Origin: https://evil.example"});
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(other.headers.count("access-control-allow-origin"), 0u);
}

TEST(Service, ThePagesFilesWithTheirPrecompressedCopiesAndNothingOutside) {
    const auto root = make_temp_dir("stackwell-site");
    // The img folder has to exist so that img/../../secret.txt would resolve on disk; otherwise
    // the 404 for that path would prove little.
    std::filesystem::create_directories(root / "site" / "img");
    std::ofstream(root / "site" / "index.html") << "<!doctype html>page";
    // The copies hold different plain text instead of compressed data, so the body tells which
    // file was sent.
    std::ofstream(root / "site" / "game.js") << "plain js";
    std::ofstream(root / "site" / "game.js.br") << "brotli js";
    std::ofstream(root / "site" / "game.js.gz") << "gzip js";
    std::ofstream(root / "site" / "a&b+c.txt") << "odd name";
    std::ofstream(root / "secret.txt") << "not for you";
    TestServer server(StoreKind::sqlite, [&](Settings& s) { s.site = (root / "site").string(); });
    struct Case {
        std::string path, accept;
        long status;
        std::string body, encoding;
    };
    // Where both are accepted, the br copy wins although br is listed last, and a quality value
    // after gzip does not hide it. The name with & and + is found both raw and percent-encoded, so
    // a + in a path is not read as a space.
    for (const Case& c : std::vector<Case>{
             {"/", "", 200, "<!doctype html>page", ""},
             {"/game.js", "", 200, "plain js", ""},
             {"/game.js", "gzip, deflate, br", 200, "brotli js", "br"},
             {"/game.js", "gzip;q=1.0", 200, "gzip js", "gzip"},
             {"/../secret.txt", "", 404, "", ""},
             {"/%2e%2e/secret.txt", "", 404, "", ""},
             {"/img/..%2f..%2fsecret.txt", "", 404, "", ""},
             {"/a&b+c.txt", "", 200, "odd name", ""},
             {"/a%26b%2Bc.txt", "", 200, "odd name", ""},
             {"/missing.js", "", 404, "", ""},
         }) {
        std::vector<std::string> headers;
        // Sent as a plain header, this does not switch on libcurl's own decoding, which would fail
        // on these made-up copies.
        if (!c.accept.empty()) headers.push_back("Accept-Encoding: " + c.accept);
        Reply r = http_call(server.port(), "GET", c.path, "", headers);
        EXPECT_EQ(r.status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(r.body, c.body) << c.path << " " << c.accept;
            EXPECT_EQ(r.headers["content-encoding"], c.encoding) << c.path << " " << c.accept;
        }
    }
    EXPECT_EQ(server.call("GET", "/v1/boards/classic/top").status, 200);  // the services beside it
    EXPECT_EQ(server.call("GET", "/v1/missing").status, 404);
    std::filesystem::remove_all(root);
}

TEST(Service, ABodyOverTheCapIsRefusedUnreadAndASlowClientIsCutOff) {
    TestServer server(StoreKind::sqlite, [](Settings& s) { s.read_timeout = 0.3; });
    RawConnection big(server.port());
    // Only the header is sent, so the 413 has to come from the declared length alone.
    big.send("POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n");
    const std::string answer = big.receive(5, "\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;

    RawConnection huge(server.port());
    huge.send("GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(20000, 'x') + "\r\n\r\n");
    EXPECT_EQ(huge.receive(5, "\r\n\r\n").rfind("HTTP/1.1 431", 0), 0u);

    RawConnection slow(server.port());
    // With the blank line missing, the server waits for the rest until its 0.3 seconds are up. The
    // receive below returns as soon as the connection closes, well before its 5 seconds.
    slow.send("GET /healthz HTTP/1.1\r\nHost: x\r\n");  // and never the end of its header
    slow.receive(5);
    EXPECT_TRUE(slow.closed());

    // Kept alive between requests, then closed when idle past the limit.
    RawConnection kept(server.port());
    // Both requests go out in one write, so the server must not lose the second while it answers
    // the first. The first receive may bring one answer or both, so the rest is added before
    // counting; each health body has one opening brace.
    kept.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\nGET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string two = kept.receive(5, "}");
    two += kept.receive(5);
    EXPECT_EQ(std::count(two.begin(), two.end(), '{'), 2) << two;
    EXPECT_TRUE(kept.closed());
}

TEST(Service, HealthAndMetrics) {
    TestServer server;
    EXPECT_EQ(server.call("GET", "/healthz").json, nlohmann::json({{"status", "ok"}}));
    server.call("GET", "/v1/boards/classic/top");
    // No board is called chess, hence the 404. The route label is the pattern and not the path, so
    // made-up board names add no new series.
    server.call("GET", "/v1/boards/chess/top");
    Reply m = server.call("GET", "/metrics");
    EXPECT_EQ(m.headers["content-type"].rfind("text/plain", 0), 0u);
    // The +Inf bucket holds every timed request: the health check and the two board calls, but not
    // the metrics request still being answered. The newline added to each line keeps a count of 1
    // from matching 10.
    for (const std::string line : {"stackwell_requests_total{route=\"/v1/boards/{board}/top\",status=\"200\"} 1",
                                   "stackwell_requests_total{route=\"/v1/boards/{board}/top\",status=\"404\"} 1",
                                   "stackwell_request_seconds_bucket{le=\"+Inf\"} 3", "stackwell_store_errors_total 0",
                                   "# TYPE stackwell_request_seconds histogram"})
        EXPECT_NE(m.body.find(line + "\n"), std::string::npos) << line << "\n" << m.body;
}

TEST(Service, ABadSettingStopsTheStartWithOneLineAndStatus2) {
    struct Case {
        std::vector<std::string> args, env;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{
             {{"--listen", "nowhere"}, {}, "--listen wants HOST:PORT"},
             {{"--listen", "127.0.0.1:99999"}, {}, "--listen wants a whole number"},
             {{"--rate-limit", "-1"}, {}, "--rate-limit wants a number"},
             {{"--store", "mysql:db"}, {}, "--store wants sqlite:PATH or postgres:URI"},
             {{"--unverified", "classic,chess"}, {}, "--unverified names no board: \"chess\""},
             {{"--redis", "localhost:6379"}, {}, "--redis wants redis://HOST:PORT"},
             {{"--colour", "red"}, {}, "no such option: --colour"},
             {{"--threads"}, {}, "--threads wants a value"},
             {{}, {"STACKWELL_RATE_LIMIT=lots"}, "STACKWELL_RATE_LIMIT wants a number"},
             {{"--store", "sqlite:/proc/no/such/place.db"}, {}, "sqlite: cannot open"},
         }) {
        // A server that did start would be killed and give 128 + 9 = 137, not 2.
        const auto [status, errors] = run_server_to_end(c.args, c.env);
        EXPECT_EQ(status, 2) << c.says;
        EXPECT_EQ(errors.rfind("stackwell-server: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    // A postgres URI's password is never repeated.
    const auto [status, errors] = run_server_to_end({"--store", "postgres:postgresql://u:hunter2@/db?host=/no/such/dir"});
    // A host that begins with a slash names a Unix socket folder. This one does not exist, so the
    // start fails without a database or a network.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(errors.find("hunter2"), std::string::npos) << errors;
}

TEST(Service, SigtermAnswersTheRequestInFlightAndEndsAtOnceOnItsPort) {
    const auto dir = make_temp_dir("stackwell-stop");
    const std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--store", "sqlite:" + (dir / "s.db").string()};
    ServerProcess first(args);
    ASSERT_NE(first.port(), 0) << first.errors();
    RawConnection idle(first.port());
    idle.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_NE(idle.receive(5, "}").find("200 OK"), std::string::npos);
    RawConnection busy(first.port());
    // The header promises 2 bytes that are held back, so this request is in flight when the signal
    // comes. The pause gives the server time to read the header first.
    busy.send("POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Sent with kill and not stop, which would wait for the exit while the server still waits for
    // this body.
    kill(first.pid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    busy.send("{}");
    EXPECT_NE(busy.receive(5, "}").find("201 Created"), std::string::npos);
    idle.receive(5);
    EXPECT_TRUE(idle.closed());
    // If the server has already ended, the signal does nothing, but the child has not been waited
    // for yet, so stop still gets its status.
    EXPECT_EQ(first.stop(SIGTERM, 5), 0);

    // The same port again, at once.
    const unsigned short port = first.port();
    // Connections closed by the first server can linger in TIME_WAIT and make a bind to the port
    // fail, unless the listener sets SO_REUSEADDR.
    ServerProcess second({"--listen", "127.0.0.1:" + std::to_string(port), "--store", "sqlite:" + (dir / "s.db").string()});
    EXPECT_EQ(second.port(), port) << second.errors();
    EXPECT_EQ(second.stop(SIGTERM, 5), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
