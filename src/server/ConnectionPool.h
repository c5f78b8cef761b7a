#pragma once
#include "server/ScoreStore.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zuno::server {

// A fixed set of database connections shared by the server's threads; a connection is used by one
// thread at a time because neither SQLite statements nor libpq connections may be shared mid-use.
// A request waits a bounded time for one: when every connection is stuck (a locked table, a
// database that stopped answering), the server answers 503 instead of piling up waiting threads.
template <typename Connection>
class ConnectionPool {
public:
    explicit ConnectionPool(std::chrono::milliseconds wait = std::chrono::milliseconds(500)) : wait(wait) {}

    void Add(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex);
        idle.push_back(std::move(connection));
        available.notify_one();
    }

    // Runs work with a connection of its own, waiting up to the pool's wait for one to be free;
    // throws StoreError when none came free in time.
    template <typename Work>
    auto With(Work&& work) {
        std::unique_ptr<Connection> connection = Take();
        struct Return {
            ConnectionPool& pool;
            std::unique_ptr<Connection>& connection;
            ~Return() { pool.Add(std::move(connection)); }
        } giveBack{*this, connection};
        return work(*connection);
    }

private:
    std::unique_ptr<Connection> Take() {
        std::unique_lock lock(mutex);
        if (!available.wait_for(lock, wait, [this] { return !idle.empty(); })) {
            throw StoreError("no database connection came free within " + std::to_string(wait.count()) + " ms");
        }
        std::unique_ptr<Connection> connection = std::move(idle.back());
        idle.pop_back();
        return connection;
    }

    std::chrono::milliseconds wait;
    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<Connection>> idle;
};

} // namespace zuno::server
