#pragma once
#include "Latencies.h"
#include "SubmissionLedger.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zuno::server::load {

enum class RequestKind {
    Page,
    Rank,
    Submission
};
constexpr std::array<const char*, 3> requestKindNames = {"page", "rank", "submit"};

struct MixedLoadSettings {
    int connections = 24;
    int requests = 40'000;
    double seconds = 12;
    // How long the clients go on after a midway action has ended, whatever the budgets say: a
    // restart that ends near the end of the budgets must still be seen answering again.
    double afterMidwaySeconds = 1;
    // Each request is a page load or a rank lookup with these chances, else a submission.
    int pagePercent = 45;
    int rankPercent = 45;
    // Submissions come from players "mix-0" .. "mix-(players-1)", so many players submit more than once.
    int players = 2'000;
    int pageSize = 5;
    int pages = 200;
};

struct MixedLoadResult {
    std::array<Latencies, 3> latencies; // of the answered requests, by kind
    std::array<int, 3> errors{};        // requests that failed or got a wrong answer, by kind
    double seconds = 0;
    // When each failed request was sent and when its failure came back, in seconds since the start.
    struct Failure {
        double sent = 0;
        double failed = 0;
        RequestKind kind = RequestKind::Page;
        int status = 0; // 0: no answer
        std::string body;
    };
    std::vector<Failure> failures;

    std::size_t Answered() const;
    int Errors() const;
};

// Many HTTPS keep-alive clients, each sending a random mix of page loads, rank lookups and
// submissions to one zuno-server, within a request budget and a time budget. A client whose
// request fails counts it, waits a moment and goes on, so the load outlives a server restart.
class MixedLoad {
public:
    MixedLoad(const MixedLoadSettings& settings, int port, std::string certificate, SubmissionLedger& ledger);

    // Runs the clients to the end of either budget. A midway action runs on a thread of its own once
    // half of either budget is spent, while the clients keep going, until it has ended and
    // `afterMidwaySeconds` more have passed.
    MixedLoadResult Run(const std::function<void()>& midway = {});

private:
    using Clock = std::chrono::steady_clock;

    void Drive(int index, MixedLoadResult& tally);
    RequestKind Pick(std::uint64_t roll) const;
    bool HalfSpent() const;
    // Whether the clients must go on past their budgets because of the midway action.
    bool HeldOpen() const;

    MixedLoadSettings settings;
    int port;
    std::string certificate;
    SubmissionLedger& ledger;
    std::atomic<int> issued{0};
    Clock::time_point start;
    Clock::time_point deadline;
    std::atomic<bool> midwayPending{false};
    // When the midway action ended plus the time the clients go on after it, in clock ticks.
    std::atomic<Clock::rep> heldUntil{0};
};

} // namespace zuno::server::load
