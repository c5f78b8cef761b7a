#pragma once
#include <future>
#include <string>
#include <vector>

#include "online/AnalyticsSdk.h"
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace zuno {

// The usage reporter. It lives across scene loads, has the reporting SDK check its
// dependencies on its first frame, then switches collection on and logs the app-open event.
class AnalyticsManager : public Component, public SingleInstance<AnalyticsManager> {
public:
    AnalyticsSdk::DependencyStatus dependencyStatus = AnalyticsSdk::DependencyStatus::UnavailableOther;
    // Game clock (scaled seconds) at which the player last started a game from the menu.
    float startSession = 0;
    // Every event logged through this reporter, oldest first.
    std::vector<std::string> events;

    // The first reporter becomes the instance; a later copy removes its own component.
    void Awake() override;
    void Start() override;
    void Update() override;

    // Forwards the event to the SDK, whatever the dependency check said.
    void LogEvent(std::string evt);

private:
    void DependenciesChecked(AnalyticsSdk::DependencyStatus status);

    std::future<AnalyticsSdk::DependencyStatus> check;
};

} // namespace zuno
