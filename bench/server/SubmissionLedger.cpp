/*
 * Records what the load's clients send and what the server acknowledges, keyed by player, for the
 * audit to compare with the stored board. Every method holds the one mutex for its whole body, and
 * BestAcknowledged returns a copy, so callers never read the map unlocked.
 */
#include "SubmissionLedger.h"

#include <algorithm>

namespace zuno::server::load {

void SubmissionLedger::Sent(const std::string& pid, std::int64_t score) {
    std::lock_guard lock(mutex);
    players[pid].sent.insert(score);
}

void SubmissionLedger::Acknowledged(const std::string& pid, std::int64_t score) {
    std::lock_guard lock(mutex);
    std::optional<std::int64_t>& best = players[pid].bestAcknowledged;
    // The first score stands as it is, even a negative one; later, 200 after 300 leaves 300.
    best = std::max(best.value_or(score), score);
    ++acknowledged;
}

std::size_t SubmissionLedger::AcknowledgedCount() const {
    std::lock_guard lock(mutex);
    return acknowledged;
}

std::map<std::string, std::int64_t> SubmissionLedger::BestAcknowledged() const {
    std::lock_guard lock(mutex);
    std::map<std::string, std::int64_t> best;
    for (const auto& [pid, player] : players) {
        if (player.bestAcknowledged) best[pid] = *player.bestAcknowledged;
    }
    return best;
}

bool SubmissionLedger::WasSent(const std::string& pid, std::int64_t score) const {
    std::lock_guard lock(mutex);
    const auto found = players.find(pid);
    return found != players.end() && found->second.sent.contains(score);
}

bool SubmissionLedger::Knows(const std::string& pid) const {
    std::lock_guard lock(mutex);
    return players.contains(pid);
}

} // namespace zuno::server::load
