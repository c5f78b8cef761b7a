/*
 * Chooses the kind of store by the URL's prefix, and makes the folder a SQLite path lies in before
 * the store opens the file.
 */
#include "server/StoreFactory.h"

#include "server/PostgresScoreStore.h"
#include "server/SqliteScoreStore.h"

#include <filesystem>
#include <system_error>

namespace zuno::server {

std::unique_ptr<ScoreStore> StoreFactory::Open(const std::string& url, int connections) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return std::make_unique<PostgresScoreStore>(url, connections);
    }
    // The prefix is 7 characters long, so sqlite:data/scores.db leaves data/scores.db, and the
    // prefix with no path after it is refused.
    if (!url.starts_with("sqlite:") || url.size() == 7) throw StoreError("unsupported database URL");
    const std::filesystem::path path = url.substr(7);
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) throw StoreError("cannot make " + path.parent_path().string() + ": " + error.message());
    }
    return std::make_unique<SqliteScoreStore>(path.string(), connections);
}

} // namespace zuno::server
