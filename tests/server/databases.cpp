/*
 * Starts and stops the real PostgreSQL and Redis servers that tests talk to. Both get functions
 * build their server at the first call and keep it, or the reason it is missing, in function
 * statics, so later calls return the same answer. The destructors of those statics stop what this
 * process started, while a shared PostgreSQL cluster is left running. PostgreSQL is driven through
 * shell commands and reached by its socket folder, and Redis is a forked child reached by port.
 */
#include "server/databases.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <pqxx/pqxx>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.hpp"

namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";

// Returns the raw status of std::system, so callers compare it with zero alone: zero means the
// command ran and succeeded.
int run(const std::string& command) { return std::system(command.c_str()); }

// PostgreSQL refuses to run as root: as root (here and in CI) it runs as `postgres`.
std::string as_postgres(const std::string& command) {
    return getuid() == 0 ? "runuser -u postgres -- " + command : command;
}

// Binds to port 0 so that the kernel picks a free port, reads the number back and lets it go.
// Another process may take the port before the caller uses it, which is why LocalRedis::get tries
// again with a new one.
unsigned short free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

LocalPostgres* LocalPostgres::get(std::string* why) {
    static std::unique_ptr<LocalPostgres> cluster;
    static std::string failure;
    // A recorded failure is not retried: later callers get null and the same reason at once.
    if (!cluster && failure.empty()) {
        const char* shared = std::getenv("STACKWELL_TEST_POSTGRES");
        // The ready file must be there as well as the variable; without it the process starts a
        // cluster of its own.
        if (shared && std::filesystem::exists(std::string(shared) + "/ready")) {
            cluster.reset(new LocalPostgres);
            cluster->dir_ = shared;
            // Keeps the destructor from stopping a cluster that other processes still use and from
            // deleting its folder.
            cluster->own_ = false;
        } else {
            cluster = start_own(&failure);
        }
    }
    if (why) *why = failure;
    return cluster.get();
}

std::unique_ptr<LocalPostgres> LocalPostgres::start_own(std::string* why) {
    if (!std::filesystem::exists(kBin + "initdb")) {
        if (why) *why = "PostgreSQL 15 is not installed (" + kBin + "initdb)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<LocalPostgres> made(new LocalPostgres);
    made->dir_ = make_temp_dir("stackwell-pg").string();
    // The folder was made by root, and initdb runs as postgres, which must be able to write in it.
    if (getuid() == 0) run("chown postgres " + made->dir_);
    if (run(as_postgres(kBin + "initdb -D " + made->dir_ + "/data -A trust -U postgres -E UTF8 --no-sync > " +
                        made->dir_ + "/initdb.log 2>&1")) != 0) {
        if (why) *why = "initdb failed (see " + made->dir_ + "/initdb.log)";
        return nullptr;
    }
    made->start();
    return made;
}

// The -w makes pg_ctl wait until the server accepts connections, so a caller may connect as soon
// as this returns. It works on a folder that initdb has filled, and again after stop(), with the
// data kept.
void LocalPostgres::start() {
    // Only the socket in the folder: no port of the machine is taken.
    if (run(as_postgres(kBin + "pg_ctl -D " + dir_ + "/data -l " + dir_ + "/log -w -o \"-k " + dir_ +
                        " -c listen_addresses= -c fsync=off -c max_connections=300\" start > /dev/null")) != 0)
        throw std::runtime_error("PostgreSQL did not start (see " + dir_ + "/log)");
}

void LocalPostgres::stop() {
    run(as_postgres(kBin + "pg_ctl -D " + dir_ + "/data -m fast -w stop > /dev/null"));
}

LocalPostgres::~LocalPostgres() {
    if (!own_) return;
    // An immediate stop skips the orderly shutdown, which costs nothing as the data is deleted
    // next. The result is ignored, since the cluster may already be stopped or never have started.
    run(as_postgres(kBin + "pg_ctl -D " + dir_ + "/data -m immediate -w stop > /dev/null 2>&1"));
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string LocalPostgres::new_database() {
    // Named by the process too: the cluster may be shared by the tests of one run.
    const std::string name = "stackwell_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    pqxx::connection admin("postgresql://postgres@/postgres?host=" + dir_);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction. The
    // name has just letters, digits and underscores, such as stackwell_812_1, so it needs no
    // quoting.
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
    return "postgresql://postgres@/" + name + "?host=" + dir_;
}

LocalRedis* LocalRedis::get(std::string* why) {
    static std::unique_ptr<LocalRedis> server;
    static std::string failure;
    if (!server && failure.empty()) {
        if (!std::filesystem::exists("/usr/bin/redis-server")) {
            failure = "redis-server is not installed";
        } else {
            std::unique_ptr<LocalRedis> made(new LocalRedis);
            // Up to five ports are tried. Success moves made into server, and the loop condition
            // then ends the loop before the emptied made is used again.
            for (int attempt = 0; attempt < 5 && !server; ++attempt) {
                made->port_ = free_port();
                made->pid_ = fork();
                if (made->pid_ == 0) {
                    const std::string port = std::to_string(made->port_);
                    const int quiet = open("/dev/null", O_WRONLY);
                    dup2(quiet, 1);
                    dup2(quiet, 2);
                    execl("/usr/bin/redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1",
                          "--save", "", "--appendonly", "no", "--loglevel", "warning", "--dir", "/tmp", nullptr);
                    // Reached when execl fails. _exit skips the static destructors the child
                    // copied from its parent, one of which could stop the parent's PostgreSQL
                    // cluster.
                    _exit(127);
                }
                // Polls until a connection succeeds. A refused connection returns at once, so 100
                // tries with 20 ms pauses give Redis about two seconds to come up.
                for (int i = 0; i < 100; ++i) {
                    const timeval t{0, 100000};
                    redisContext* c = redisConnectWithTimeout("127.0.0.1", made->port_, t);
                    const bool up = c && !c->err;
                    if (c) redisFree(c);
                    if (up) {
                        server = std::move(made);
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (!server) {
                    kill(made->pid_, SIGKILL);
                    // Reaps the killed child, so that no zombie is left before the next attempt
                    // forks another.
                    waitpid(made->pid_, nullptr, 0);
                }
            }
            if (!server) failure = "redis-server did not start";
        }
    }
    if (why) *why = failure;
    return server.get();
}

LocalRedis::~LocalRedis() {
    // Redis runs with its saving turned off, so there is nothing to write out and a plain kill
    // will do.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// Opens a connection for this one command. The text is the format string of redisCommand, which
// splits it at spaces, so it must hold plain words and no percent sign. If the connection fails,
// nothing is sent and the caller is not told.
void LocalRedis::command(const std::string& text) {
    const timeval t{2, 0};
    redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, t);
    if (c && !c->err) freeReplyObject(redisCommand(c, text.c_str()));
    if (c) redisFree(c);
}
