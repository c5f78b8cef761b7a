#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"

namespace zuno {

// The game's own usage reporter. Events are appended as JSON lines (time, session, name) to
// a file in the data folder; when a collector address is set, the lines not yet delivered are
// posted to it in batches of JSON lines. A batch counts as delivered only when the collector answers 2xx, so
// a collector that is down loses nothing: the file keeps the events and a later batch sends them.
class AnalyticsSdk {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,   // no folder to keep events in
        UnavailableInvalid,    // the collector address does not parse
        UnavailablePermission, // the data folder cannot be written
        UnavailableOther       // not checked yet, or any other reason
    };
    static const char* StatusName(DependencyStatus status);

    static constexpr const char* EventAppOpen = "app_open";
    static constexpr std::size_t BatchSize = 100;

    // The reporter of the current engine, made unconfigured with it. Needs a running engine.
    static AnalyticsSdk& Shared();

    // Where events are kept and where they go (empty: nowhere, they stay in the file).
    void Configure(std::filesystem::path folder, std::string collectorUrl, CertificatePolicy certificate = {});
    // Checks, on a worker thread, that the folder is writable and the collector address parses;
    // creates the folder where it can. In a browser the check is deferred to the future's get().
    std::future<DependencyStatus> CheckAndFixDependenciesAsync() const;

    void SetAnalyticsCollectionEnabled(bool enabled) { collecting = enabled; }
    bool CollectionEnabled() const { return collecting; }
    // Appends one event while collection is on.
    void LogEvent(const std::string& name);

    // Once per frame: starts the next batch when one is due, and settles the one in flight.
    void Poll();
    // Seconds to wait after a failed batch before trying again.
    double retrySeconds = 30;

    std::filesystem::path EventsFile() const { return folder / "events.jsonl"; }
    // Bytes of the events file already delivered.
    std::size_t DeliveredBytes() const;
    const std::string& SessionId() const { return session; }

    // Checks the collector address: an https URL with a host (in a browser, http as well).
    static bool AddressParses(const std::string& url);

private:
    void StartBatch();
    void SettleBatch();
    void SaveDelivered(std::size_t bytes) const;

    std::filesystem::path folder;
    std::string collector;
    CertificatePolicy policy;
    std::string session;
    bool collecting = false;
    // Lines may be waiting in the file beyond what was delivered.
    bool unsent = false;
    std::shared_ptr<HttpOperation> batch;
    std::size_t batchEnd = 0;
    std::chrono::steady_clock::time_point nextTry{};
};

} // namespace zuno
