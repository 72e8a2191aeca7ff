// A stand-in for the game's server in tests of the online provider: it listens on an
// ephemeral loopback port, records every request, and answers each with the bytes the
// test chooses, sane or not (bad JSON, a huge body, a connection closed mid-body, a
// late answer). One connection at a time, each closed after its answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers HTTP requests over loopback from a background thread, so a test can reach it through
// real sockets. The socket listens before the thread starts, so a client may connect as soon as
// the constructor returns. For each connection the thread reads one request, records it, asks the
// handler for a reply, writes the bytes and closes. The handler and the recorded requests are
// shared with the test's thread under one mutex. The handler runs on the server's thread, so
// whatever it captures must outlive the server and bear use from there.
class FakeServer {
public:
    struct Request {
        std::string method, target, body;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string header(const std::string& name) const {
            auto it = headers.find(name);
            return it == headers.end() ? "" : it->second;
        }
    };
    struct Reply {
        std::string bytes;  // sent as they are
        int delay_ms = 0;   // before anything is sent
        // The length is taken from `body`, so a reply with a wrong length has to be built by hand
        // in `bytes`. Each line in `extra_headers` must end with its own CRLF, because the blank
        // line that ends the head follows directly.
        static Reply json(int status, const std::string& body, const std::string& extra_headers = "") {
            return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body};
        }
    };
    using Handler = std::function<Reply(const Request&)>;

    // On `port`, or on an ephemeral one with 0 (a server coming back takes its old port).
    explicit FakeServer(Handler handler, int port = 0) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Connections closed from this side can linger in TIME_WAIT; without this option a new
        // server could be refused the same port.
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 16);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        // The flag goes up before the join, or the loop would not end; the listener is closed only
        // once the thread no longer polls it.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void set_handler(Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(h);
    }
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // The requests whose target starts with `prefix`.
    std::vector<Request> requests_to(const std::string& prefix) const {
        std::vector<Request> out;
        for (const Request& r : requests())
            if (r.target.starts_with(prefix)) out.push_back(r);
        return out;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to look at `stop_` even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            // A client that stops reading holds the server up for a second at most.
            const timeval second{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
            Request r;
            if (read_request(fd, r)) {
                Handler h;
                {
                    // Recorded before the handler runs, so a client that has its answer will find
                    // its request in `requests()`. The handler is copied and called outside the
                    // lock, which lets it call `requests()` or `set_handler()` without deadlock.
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(r);
                    h = handler_;
                }
                const Reply reply = h(r);
                // Sleeps in 10 ms slices so that a long delay doesn't hold up the destructor; 25
                // ms becomes three slices.
                for (int waited = 0; waited < reply.delay_ms && !stop_; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::size_t sent = 0;
                while (sent < reply.bytes.size()) {
                    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
                    // SIGPIPE that could kill the test; a partial send goes on from `sent`.
                    const ssize_t n = ::send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<std::size_t>(n);
                }
            }
            ::close(fd);
        }
    }
    bool read_request(int fd, Request& r) {
        std::string data;
        char buf[4096];
        std::size_t head_end = std::string::npos, need = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<std::size_t>(n));
            if (head_end == std::string::npos && (head_end = data.find("\r\n\r\n")) != std::string::npos) {
                parse_head(data.substr(0, head_end), r);
                // The whole length: with the blank line found at 60 and a Content-Length of 5, it
                // is 60 + 4 + 5 = 69 bytes. Without that header the body counts as empty.
                need = head_end + 4 + std::stoul(r.header("content-length").empty() ? "0" : r.header("content-length"));
            }
            if (head_end != std::string::npos && data.size() >= need) {
                r.body = data.substr(head_end + 4, need - head_end - 4);
                return true;
            }
        }
        return false;
    }
    static void parse_head(const std::string& head, Request& r) {
        std::size_t at = head.find("\r\n");
        const std::string first = head.substr(0, at);
        const auto sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        r.method = first.substr(0, sp1);
        r.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        // `at` stands on the CRLF before each header line, so the line starts at `at + 2`; the
        // last line has no CRLF after it and runs to the end of the head.
        while (at != std::string::npos && at + 2 < head.size()) {
            const std::size_t next = head.find("\r\n", at + 2);
            const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                r.headers[name] = value;
            }
            at = next;
        }
    }

    Handler handler_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
