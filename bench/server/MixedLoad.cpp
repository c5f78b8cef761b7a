/*
 * Puts a server under load from many threads and reports how fast and how correctly it answered.
 * Run starts one Drive thread per connection; each picks random requests, checks the answers and
 * writes to a tally of its own, so the figures need no lock and are merged after the threads have
 * joined. The threads do share the request counter, the deadline and the ledger, so the ledger
 * must take calls from several threads.
 */
#include "MixedLoad.h"

#include "LoadClient.h"

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace zuno::server::load {

namespace {

bool IsRank(const httplib::Result& result) {
    return result && result->status == 200 && !result->body.empty() &&
           result->body.find_first_not_of("0123456789") == std::string::npos;
}

bool IsPage(const httplib::Result& result) {
    return result && result->status == 200 && result->body.starts_with("{\"scores\":[");
}

} // namespace

std::size_t MixedLoadResult::Answered() const {
    std::size_t total = 0;
    for (const Latencies& l : latencies) total += l.Count();
    return total;
}

int MixedLoadResult::Errors() const { return errors[0] + errors[1] + errors[2]; }

MixedLoad::MixedLoad(const MixedLoadSettings& settings, int port, std::string certificate, SubmissionLedger& ledger)
    : settings(settings), port(port), certificate(std::move(certificate)), ledger(ledger) {}

MixedLoadResult MixedLoad::Run(const std::function<void()>& midway) {
    issued = 0;
    // The clients read start and deadline without a lock, so both are set before the first thread
    // exists.
    start = Clock::now();
    deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    // Sized once up front, because the threads hold references to the elements and growing the
    // vector would invalidate them.
    std::vector<MixedLoadResult> tallies(static_cast<std::size_t>(settings.connections));
    std::vector<std::thread> clients;
    for (int c = 0; c < settings.connections; ++c) {
        clients.emplace_back([this, c, &tallies] { Drive(c, tallies[static_cast<std::size_t>(c)]); });
    }
    std::thread middle;
    midwayPending = static_cast<bool>(midway);
    heldUntil = 0;
    if (midway) {
        middle = std::thread([this, &midway] {
            while (!HalfSpent()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            midway();
            const auto after =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.afterMidwaySeconds));
            // Set before midwayPending drops. In the other order HeldOpen could find neither
            // condition true for a moment, and clients past their budgets would quit early.
            heldUntil = (Clock::now() + after).time_since_epoch().count();
            midwayPending = false;
        });
    }
    for (auto& t : clients) t.join();
    if (middle.joinable()) middle.join();
    MixedLoadResult result;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const MixedLoadResult& tally : tallies) {
        for (std::size_t k = 0; k < result.latencies.size(); ++k) {
            result.latencies[k].Merge(tally.latencies[k]);
            result.errors[k] += tally.errors[k];
        }
        result.failures.insert(result.failures.end(), tally.failures.begin(), tally.failures.end());
    }
    // The failures were appended client by client; sorting by sending time gives one timeline.
    std::sort(result.failures.begin(), result.failures.end(),
              [](const auto& a, const auto& b) { return a.sent < b.sent; });
    return result;
}

void MixedLoad::Drive(int index, MixedLoadResult& tally) {
    LoadClient client(port, certificate);
    // Each client gets its own fixed seed (17, 7936 and so on), so clients differ from one another
    // but draw the same sequence in each run.
    std::mt19937_64 random(static_cast<std::uint64_t>(index) * 7919 + 17);
    // Each turn takes a number from the shared counter, so the budget covers all clients together,
    // not each one. Once a budget is spent, only HeldOpen keeps the loop going.
    while ((issued++ < settings.requests && Clock::now() < deadline) || HeldOpen()) {
        const RequestKind kind = Pick(random() % 100);
        const auto score = static_cast<std::int64_t>(random() % 1'000'000);
        const std::string pid = "mix-" + std::to_string(random() % static_cast<std::uint64_t>(settings.players));
        std::string path;
        switch (kind) {
        case RequestKind::Page:
            path = LoadClient::PagePath(
                settings.pageSize, static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(settings.pages)));
            break;
        case RequestKind::Rank: path = LoadClient::RankPath(score); break;
        case RequestKind::Submission:
            path = LoadClient::SubmitPath(pid, score);
            // Recorded before the request goes out, so a score that is stored while its answer
            // gets lost still counts as sent.
            ledger.Sent(pid, score);
            break;
        }
        const auto sent = Clock::now();
        const httplib::Result result = client.Get(path);
        const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        const bool answered = kind == RequestKind::Page   ? IsPage(result)
                              : kind == RequestKind::Rank ? IsRank(result)
                                                          : LoadClient::IsAcknowledgement(result);
        const auto k = static_cast<std::size_t>(kind);
        // Only right answers enter the latencies; quick refusals would make the server look faster
        // than it is.
        if (answered) {
            tally.latencies[k].Add(milliseconds);
            if (kind == RequestKind::Submission) ledger.Acknowledged(pid, score);
        } else {
            ++tally.errors[k];
            const auto since = [this](Clock::time_point t) { return std::chrono::duration<double>(t - start).count(); };
            tally.failures.push_back({since(sent), since(Clock::now()), kind, result ? result->status : 0,
                                      result ? result->body.substr(0, 120) : httplib::to_string(result.error())});
            // A server that is down refuses at once; do not spend the budget on refusals.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// With the default 45 and 45, rolls 0 to 44 load a page, 45 to 89 look up a rank and 90 to 99
// submit.
RequestKind MixedLoad::Pick(std::uint64_t roll) const {
    const auto page = static_cast<std::uint64_t>(settings.pagePercent);
    const auto rank = static_cast<std::uint64_t>(settings.rankPercent);
    return roll < page ? RequestKind::Page : roll < page + rank ? RequestKind::Rank : RequestKind::Submission;
}

bool MixedLoad::HeldOpen() const { return midwayPending || Clock::now().time_since_epoch().count() < heldUntil; }

bool MixedLoad::HalfSpent() const {
    // With 40,000 requests and 12 seconds this turns true at 20,000 issued or after 6 seconds,
    // whichever comes first.
    return issued * 2 >= settings.requests || Clock::now() >= start + (deadline - start) / 2;
}

} // namespace zuno::server::load
