#pragma once
#include <cstdint>
#include <string>

namespace zuno::server {

// One accepted submission: the six-field record less its check number, plus where it came from.
struct ScoreEntry {
    std::string game;
    std::string pid;
    std::string name;
    std::int64_t score = 0;
    std::int64_t level = 0;
    std::string locale;
};

// A stored row as a page shows it, with its rank on the whole board.
struct RankedScore {
    ScoreEntry entry;
    std::int64_t position = 0;
};

// One line of an analytics batch and when the server received it (milliseconds since the epoch).
struct StoredEvent {
    std::int64_t receivedAtMs = 0;
    std::string body;
};

} // namespace zuno::server
