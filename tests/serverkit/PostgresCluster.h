#pragma once
#include <string>

namespace zuno::server::test {

// A throwaway PostgreSQL 15 cluster in a temporary folder, reached only through a Unix socket in
// that folder. When the tests run as root (CI), initdb and postgres run as the postgres user.
class PostgresCluster {
public:
    // The cluster of this test run: the one ctest's setup step started (ZUNO_TEST_PG_FILE names the
    // file holding its folder), else one started now and stopped when the process exits.
    static PostgresCluster& Shared();

    // Makes a folder, runs initdb and starts the server; returns the folder. Throws on failure.
    static std::string Start();
    // Stops the server of a folder made by Start and removes the folder.
    static void Stop(const std::string& folder);
    // Stops the server of a folder made by Start as a restart would (fast shutdown: sessions are
    // ended), keeping its data; Resume starts it again. Both throw on failure.
    static void Halt(const std::string& folder);
    static void Resume(const std::string& folder);

    explicit PostgresCluster(std::string folder, bool owned);
    ~PostgresCluster();

    // A fresh empty database of its own and its URL, for one test.
    std::string NewDatabase();
    void DropDatabase(const std::string& url);
    std::string Url(const std::string& database) const;
    const std::string& Folder() const { return folder; }

private:
    std::string folder;
    bool owned;
};

} // namespace zuno::server::test
