// The HTTP/1.1 listener: keep-alive connections on a fixed pool of threads, a time limit
// on every read, and a cap on every body. The handler runs on the pool's thread that read
// the request, so it may block on the store; it never sees the wire.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/http.hpp"

struct HttpOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 0;  // 0: any free port (port() tells which)
    int threads = 4;
    // A new connection or a kept-alive one has this long to send a request's header...
    std::chrono::milliseconds header_timeout{10000};
    // ...and then this long to send its body.
    std::chrono::milliseconds body_timeout{10000};
};

class HttpServer {
public:
    using Handler = std::function<Response(const Request&)>;
    // The largest body a request for this method and path may carry. A request that
    // declares more is refused with 413 before any of its body is read.
    using BodyCap = std::function<std::size_t(std::string_view method, std::string_view path)>;

    // Binds and listens (with SO_REUSEADDR); throws std::runtime_error saying why not.
    HttpServer(HttpOptions options, Handler handler, BodyCap body_cap);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    unsigned short port() const;
    // Starts the pool's threads; returns at once.
    void start();
    // Takes no more connections, closes the idle keep-alive ones at once, lets the
    // requests in flight be answered, and returns once every thread has ended: within
    // `grace`, after which whatever is left is cut off.
    void stop(std::chrono::milliseconds grace = std::chrono::milliseconds(4000));

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
