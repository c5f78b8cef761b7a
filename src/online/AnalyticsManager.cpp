#include "online/AnalyticsManager.h"

#include <chrono>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace zuno {

void AnalyticsManager::Awake() {
    // The object is carried across scene loads either way, so a copy that arrives with a
    // reloaded scene leaves its object alive but takes itself out.
    DontDestroyOnLoad(&gameObject());
    if (!ClaimInstance(this, Removes::Component)) return;
}

void AnalyticsManager::Start() { check = AnalyticsSdk::Shared().CheckAndFixDependenciesAsync(); }

void AnalyticsManager::Update() {
    // The check runs on a worker; its result is taken here, on the main thread, without waiting.
    // A deferred check (in a browser) runs inside get().
    if (check.valid() && check.wait_for(std::chrono::seconds(0)) != std::future_status::timeout)
        DependenciesChecked(check.get());
    AnalyticsSdk::Shared().Poll();
}

void AnalyticsManager::DependenciesChecked(AnalyticsSdk::DependencyStatus status) {
    dependencyStatus = status;
    AnalyticsSdk& sdk = AnalyticsSdk::Shared();
    if (status == AnalyticsSdk::DependencyStatus::Available) {
        sdk.SetAnalyticsCollectionEnabled(true);
        sdk.LogEvent(AnalyticsSdk::EventAppOpen);
    } else {
        Log::Write(std::string("Could not resolve all analytics dependencies: ") + AnalyticsSdk::StatusName(status));
    }
}

void AnalyticsManager::LogEvent(std::string evt) {
    AnalyticsSdk::Shared().LogEvent(evt);
    events.push_back(std::move(evt));
}

} // namespace zuno
