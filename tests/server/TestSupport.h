#pragma once
#include "protocol/CheckNumber.h"
#include "serverkit/PostgresCluster.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace zuno::server::test {

// A temporary folder removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// The two storages the same tests run against; each gives a fresh empty database URL.
struct SqliteKind {
    TempFolder folder;
    std::string url = "sqlite:" + folder.Path() + "/scores.sqlite3";
};

struct PostgresKind {
    std::string url = PostgresCluster::Shared().NewDatabase();
    ~PostgresKind() { PostgresCluster::Shared().DropDatabase(url); }
};

// Names the typed tests' cases after their storage.
class KindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, SqliteKind> ? "Sqlite" : "Postgres";
    }
};

// The fields of a submission as the game sends them, with the check number the game computes.
struct Submission {
    std::string name = "Ann";
    std::string pid = "pid-1";
    std::string level = "7";
    std::string score = "120";
    std::string check; // empty: the right check number for the fields above
    std::string game = "zuno";
    std::vector<std::string> extra; // fields after the sixth

    // The save-score path with every field percent-encoded and literal commas between them.
    std::string Path() const;
};

std::string UrlEncode(const std::string& text);
std::string RightCheck(const std::string& name, std::int64_t score, std::int64_t level);
std::string FileText(const std::string& path);

} // namespace zuno::server::test
