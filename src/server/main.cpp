// stackwell-server: the game services online. Settings come from the command line or
// the environment; SIGTERM (or Ctrl-C) ends it within five seconds, the requests in
// flight answered.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "server/api.hpp"
#include "server/http_server.hpp"
#include "server/stores.hpp"

extern char** environ;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc), env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kSettingsHelp, stdout);
            return 0;
        }
    Settings settings;
    try {
        settings = Settings::parse(args, env);
    } catch (const BadSetting& e) {
        std::fprintf(stderr, "stackwell-server: %s\n", e.what());
        return 2;
    }
    // Handlers wait on the store, so more threads than cores keep the cores busy.
    if (settings.threads == 0)
        settings.threads = 4 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // Only this thread takes the stopping signals: every thread started later inherits
    // the mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store;
    try {
        store = open_store(settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stackwell-server: %s\n", e.what());
        return 2;
    }
    Api api(*store, settings, [] { return std::chrono::system_clock::now(); });
    HttpOptions options;
    options.host = settings.host;
    options.port = settings.port;
    options.threads = settings.threads;
    options.header_timeout = options.body_timeout =
        std::chrono::milliseconds(static_cast<long long>(settings.read_timeout * 1000));
    std::unique_ptr<HttpServer> server;
    try {
        server = std::make_unique<HttpServer>(
            options, [&api](const Request& r) { return api.handle(r); },
            [&api](std::string_view method, std::string_view path) { return api.body_cap(method, path); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stackwell-server: %s\n", e.what());
        return 2;
    }
    server->start();
    std::printf("stackwell-server: listening on http://%s:%u (%s, %d threads)\n", settings.host.c_str(),
                static_cast<unsigned>(server->port()), describe_store(settings).c_str(), settings.threads);
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopping, &signal);
    std::printf("stackwell-server: stopping\n");
    std::fflush(stdout);
    server->stop();
    server.reset();
    store.reset();
    return 0;
}
