#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace zuno::server::load {

// Every score the load sent per player, and the best one the server acknowledged: after a kill, a
// stored board must hold at least the acknowledged best of every player and nothing never sent.
// Safe to call from many threads.
class SubmissionLedger {
public:
    void Sent(const std::string& pid, std::int64_t score);
    void Acknowledged(const std::string& pid, std::int64_t score);

    std::size_t AcknowledgedCount() const;
    // The best acknowledged score of every player that has one.
    std::map<std::string, std::int64_t> BestAcknowledged() const;
    // Whether the load ever sent this score for this player.
    bool WasSent(const std::string& pid, std::int64_t score) const;
    // Whether the player is one of the load's (and not a row seeded before it).
    bool Knows(const std::string& pid) const;

private:
    struct Player {
        std::set<std::int64_t> sent;
        std::optional<std::int64_t> bestAcknowledged;
    };

    mutable std::mutex mutex;
    std::map<std::string, Player> players;
    std::size_t acknowledged = 0;
};

} // namespace zuno::server::load
