#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zuno::server {

// A fixed set of database connections shared by the server's threads; a connection is used by one
// thread at a time because neither SQLite statements nor libpq connections may be shared mid-use.
template <typename Connection>
class ConnectionPool {
public:
    void Add(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex);
        idle.push_back(std::move(connection));
        available.notify_one();
    }

    // Runs work with a connection of its own, waiting for one to be free.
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
        available.wait(lock, [this] { return !idle.empty(); });
        std::unique_ptr<Connection> connection = std::move(idle.back());
        idle.pop_back();
        return connection;
    }

    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<Connection>> idle;
};

} // namespace zuno::server
