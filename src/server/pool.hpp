// A small pool of connections to a store, made when first needed, up to a fixed number.
// A call takes one for its length (a Lease) and gives it back, unless it broke: then a
// later call makes a new one. Waiting for a free one has a limit, past which the call
// fails with StoreUnavailable rather than hang.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store.hpp"

template <class Connection>
class Pool {
public:
    // `make` opens a connection (throwing StoreUnavailable when it cannot); `usable`
    // tells whether one is fit to go back to the pool.
    Pool(std::string name, int size, std::chrono::milliseconds wait, std::function<std::unique_ptr<Connection>()> make,
         std::function<bool(const Connection&)> usable)
        : name_(std::move(name)), wait_(wait), free_slots_(std::max(1, size)), make_(std::move(make)),
          usable_(std::move(usable)) {}

    class Lease {
    public:
        explicit Lease(Pool& pool) : pool_(pool) {
            std::unique_lock lock(pool_.mu_);
            if (!pool_.freed_.wait_for(lock, pool_.wait_, [&] { return !pool_.idle_.empty() || pool_.free_slots_ > 0; }))
                throw StoreUnavailable(pool_.name_ + ": no connection free in time");
            if (!pool_.idle_.empty()) {
                c_ = std::move(pool_.idle_.back());
                pool_.idle_.pop_back();
                return;
            }
            --pool_.free_slots_;
            lock.unlock();
            try {
                c_ = pool_.make_();
            } catch (...) {
                give_back();
                throw;
            }
        }
        ~Lease() { give_back(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }
        // The connection failed: it is closed rather than given back.
        void discard() { c_.reset(); }

    private:
        void give_back() {
            {
                std::lock_guard lock(pool_.mu_);
                if (c_ && pool_.usable_(*c_))
                    pool_.idle_.push_back(std::move(c_));
                else
                    ++pool_.free_slots_;
                c_.reset();
            }
            pool_.freed_.notify_one();
        }
        Pool& pool_;
        std::unique_ptr<Connection> c_;
    };

private:
    std::string name_;
    std::chrono::milliseconds wait_;
    std::mutex mu_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int free_slots_;
    std::function<std::unique_ptr<Connection>()> make_;
    std::function<bool(const Connection&)> usable_;
};
