// The one file that speaks Boost.Beast (it is slow to compile: keep it alone).
#include "server/http_server.hpp"

#include <atomic>
#include <limits>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

namespace {
constexpr std::size_t kHeaderLimit = 16 * 1024;

std::string_view view(beast::string_view s) { return {s.data(), s.size()}; }
}  // namespace

// State shared by the acceptor, the sessions and the pool's threads. `mu` guards `sessions`;
// `stopping` is atomic because handlers on the pool's threads read it while stop() sets it.
struct HttpServer::Impl {
    HttpOptions options;
    Handler handler;
    BodyCap body_cap;
    std::atomic<bool> stopping{false};

    // Declared before the context: a session that the context's destruction ends still
    // takes itself off this list.
    class Session;
    std::mutex mu;
    std::condition_variable all_closed;
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions;

    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::vector<std::thread> threads;

    void accept();
};

// One connection, kept alive by its own pending operations: each completion handler holds a
// shared_ptr, and when the last one goes the destructor takes the session off the server's list.
// Requests go round read_header, on_header, read_body, on_body, send and back to read_header, one
// at a time, on the strand the socket was accepted with.
class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {
        beast::error_code ec;
        const auto remote = stream_.socket().remote_endpoint(ec);
        if (!ec) peer_ = remote.address().to_string();
    }
    ~Session() {
        std::lock_guard lock(server_.mu);
        server_.sessions.erase(this);
        if (server_.sessions.empty()) server_.all_closed.notify_all();
    }

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object. The accept handler does not run on the session's strand, so dispatch moves the first
    // read there.
    void start() {
        {
            std::lock_guard lock(server_.mu);
            server_.sessions.emplace(this, weak_from_this());
        }
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
    }

    auto executor() { return stream_.get_executor(); }

    // Runs on the session's strand: a connection waiting for its next request goes now.
    void close_if_idle() {
        // A header that has begun to arrive but is not complete counts as idle too. The cancelled
        // read then reaches on_header with operation_aborted, and fail closes without an answer.
        if (idle_) close();
    }

private:
    void read_header() {
        // A session that starts, or comes back here, after stop() has listed the open ones ends by
        // this check.
        if (server_.stopping) return close();
        // A Beast parser reads one message only, so each request gets a new one; buffer_ stays, as
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        // The cap is the route's, known once the header is in.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        idle_ = true;
        stream_.expires_after(server_.options.header_timeout);
        bhttp::async_read_header(stream_, buffer_, *parser_,
                                 [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_header(ec); });
    }

    void on_header(beast::error_code ec) {
        idle_ = false;
        if (ec) return fail(ec);
        const auto& head = parser_->get();
        const std::size_t cap = server_.body_cap(view(head.method_string()),
                                                 strip_query(view(head.target())));
        // Only a declared length can be judged here. A chunked body has none, so it passes, and
        // the body_limit set below stops it in on_body.
        if (const auto length = parser_->content_length(); length && *length > cap)
            return refuse(413, "too_large", "the body is larger than " + std::to_string(cap) + " bytes");
        parser_->body_limit(cap);
        stream_.expires_after(server_.options.body_timeout);
        // A client that waits to be asked for its body is asked (curl does, for large ones).
        if (beast::iequals(head[bhttp::field::expect], "100-continue")) {
            auto go_on = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_, head.version());
            bhttp::async_write(stream_, *go_on, [self = shared_from_this(), go_on](beast::error_code e, std::size_t) {
                if (e) return self->close();
                self->read_body();
            });
            return;
        }
        read_body();
    }

    void read_body() {
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code e, std::size_t) { self->on_body(e); });
    }

    void on_body(beast::error_code ec) {
        if (ec == bhttp::error::body_limit) return refuse(413, "too_large", "the body is too large");
        if (ec) return fail(ec);
        auto& in = parser_->get();
        Request req;
        req.method = std::string(in.method_string());
        req.peer = peer_;
        for (const auto& field : in) {
            std::string name(field.name_string());
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            req.headers.emplace(std::move(name), std::string(field.value()));
        }
        req.body = std::move(in.body());
        Response out;
        // The whole request has been read by now, so this 400, unlike the answers from refuse, can
        // leave the connection open.
        if (!split_target(view(in.target()), req.path, req.query)) {
            out = error_response(400, "bad_request", "the address has a malformed escape");
        } else {
            try {
                out = server_.handler(req);
            } catch (const std::exception&) {
                out = error_response(500, "internal", "the server failed to answer");
            }
        }
        // Once stop() has begun, the answer also ends the connection, which lets stop()'s wait
        // finish.
        send(std::move(out), in.keep_alive() && !server_.stopping, in.version());
    }

    void send(Response out, bool keep_alive, unsigned version) {
        auto res = std::make_shared<bhttp::response<bhttp::string_body>>(static_cast<bhttp::status>(out.status), version);
        res->set(bhttp::field::content_type, out.content_type);
        // set replaces, so a Content-Type given here overrides the one above and a repeated name
        // keeps its last value.
        for (auto& [name, value] : out.headers) res->set(name, value);
        res->body() = std::move(out.body);
        res->keep_alive(keep_alive);
        res->prepare_payload();
        stream_.expires_after(server_.options.body_timeout);
        bhttp::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec || !res->keep_alive()) return self->close();
            self->read_header();
        });
    }

    // A request refused before it was read to its end: answered, then the connection
    // closes, since what is left of the request cannot be told from the next one.
    void refuse(int status, const char* code, const std::string& message) {
        send(error_response(status, code, message), false, parser_ ? parser_->get().version() : 11);
    }

    void fail(beast::error_code ec) {
        if (ec == bhttp::error::header_limit)
            return refuse(431, "too_large", "the header is larger than " + std::to_string(kHeaderLimit) + " bytes");
        // The peer has gone, ran out of time or was cut off by close(), so no answer is tried.
        if (ec == bhttp::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::error::connection_reset || ec == asio::error::eof)
            return close();
        refuse(400, "bad_request", "the request is not well-formed HTTP/1.1");
    }

    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.close();
    }

    static std::string_view strip_query(std::string_view target) { return target.substr(0, target.find('?')); }

    static Response error_response(int status, const char* code, const std::string& message) {
        Response r;
        r.status = status;
        r.body = nlohmann_free_error(code, message);
        return r;
    }

    // The error shape, written without the JSON library this file does not need.
    static std::string nlohmann_free_error(const char* code, const std::string& message) {
        // Nothing is escaped, so neither text may hold a quote, a backslash or a control
        // character; the callers here pass fixed words and a number.
        return std::string("{\"error\":\"") + code + "\",\"message\":\"" + message + "\"}";
    }

    Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::string peer_;
    // True only while a header read is pending; touched on the strand, so it needs no lock.
    bool idle_ = false;
};

void HttpServer::Impl::accept() {
    // Each connection gets a strand of its own, so its handlers never overlap though several
    // threads may run the context.
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec == asio::error::operation_aborted || stopping) return;
        } else {
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(*this, std::move(socket))->start();
        }
        if (!stopping) accept();
    });
}

HttpServer::HttpServer(HttpOptions options, Handler handler, BodyCap body_cap) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->handler = std::move(handler);
    impl_->body_cap = std::move(body_cap);
    beast::error_code ec;
    const auto address = asio::ip::make_address(impl_->options.host, ec);
    if (ec) throw std::runtime_error("not an address: " + impl_->options.host);
    const tcp::endpoint endpoint(address, impl_->options.port);
    auto& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec still holds the first failure for
    // the message below.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + impl_->options.host + ":" + std::to_string(impl_->options.port) +
                                 ": " + ec.message());
}

HttpServer::~HttpServer() { stop(); }

// Asks the socket, so a configured port 0 gives the one the system chose; throws once stop() has
// closed the acceptor.
unsigned short HttpServer::port() const { return impl_->acceptor.local_endpoint().port(); }

void HttpServer::start() {
    // Comes before the threads, since run() returns at once when the context has no work.
    impl_->accept();
    for (int i = 0; i < std::max(1, impl_->options.threads); ++i)
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
}

void HttpServer::stop(std::chrono::milliseconds grace) {
    Impl& s = *impl_;
    if (s.stopping.exchange(true)) return;
    asio::post(s.ioc, [&s] {
        beast::error_code ec;
        s.acceptor.close(ec);
    });
    std::vector<std::shared_ptr<Impl::Session>> open;
    {
        std::lock_guard lock(s.mu);
        // The pointer is moved into `open`, so no session can be destroyed in this loop, where its
        // destructor would wait for the lock already held.
        for (auto& [raw, weak] : s.sessions)
            if (auto session = weak.lock()) open.push_back(std::move(session));
    }
    for (auto& session : open) asio::post(session->executor(), [session] { session->close_if_idle(); });
    // These references would otherwise keep the sessions listed, and the wait below would last the
    // whole grace.
    open.clear();
    {
        std::unique_lock lock(s.mu);
        s.all_closed.wait_for(lock, grace, [&s] { return s.sessions.empty(); });
    }
    // Makes run() return even with sessions left; those end when the context is destroyed.
    s.ioc.stop();
    // stop() must not be called from a handler: a pool thread cannot join itself.
    for (auto& t : s.threads)
        if (t.joinable()) t.join();
    s.threads.clear();
}
