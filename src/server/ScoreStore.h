#pragma once
#include "server/ScoreEntry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zuno::server {

// A storage failure (database gone, disk full); the server answers 503 and keeps running.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where scores and analytics events live. One row per (game, player identifier) holding the player's
// best; ranks count the game's rows with a strictly higher score. Safe to call from many threads.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Stores the entry unless the player already has an equal or higher score on that game.
    // Returns true when the entry became the player's stored best.
    virtual bool Submit(const ScoreEntry& entry) = 0;
    // Rows [page * amount, page * amount + amount) of the game's board, best first, ties by earlier submission.
    virtual std::vector<RankedScore> LoadPage(const std::string& game, int amount, std::int64_t page) = 0;
    // 1 + the number of the game's rows with a higher score.
    virtual std::int64_t Rank(const std::string& game, std::int64_t score) = 0;
    // The number of the game's rows, read from the rank counts (one small row, whatever the board).
    virtual std::int64_t Count(const std::string& game) = 0;
    // Stores every line of one batch with its receive time, all or nothing.
    virtual void StoreEvents(const std::vector<std::string>& lines, std::int64_t receivedAtMs) = 0;
    // Every stored event in the order received.
    virtual std::vector<StoredEvent> LoadEvents() = 0;

protected:
    // Rows come best first, so a row whose score differs from the one before it has exactly the rows
    // before it above it: only a page that begins inside a tie needs a count. The store fetches the
    // page with the row just before it (when there is one), which tells whether it does.
    template <typename RankOf>
    static std::vector<RankedScore> NumberPage(std::vector<RankedScore> fetched, std::int64_t offset, RankOf&& rankOf) {
        if (offset > 0) {
            if (fetched.empty()) return fetched;
            const std::int64_t before = fetched.front().entry.score;
            fetched.erase(fetched.begin());
            if (fetched.empty()) return fetched;
            fetched.front().position = before == fetched.front().entry.score ? rankOf(before) : offset + 1;
        } else if (!fetched.empty()) {
            fetched.front().position = 1;
        }
        for (std::size_t i = 1; i < fetched.size(); ++i) {
            const bool tiesPrevious = fetched[i].entry.score == fetched[i - 1].entry.score;
            fetched[i].position = tiesPrevious ? fetched[i - 1].position : offset + static_cast<std::int64_t>(i) + 1;
        }
        return fetched;
    }
};

} // namespace zuno::server
