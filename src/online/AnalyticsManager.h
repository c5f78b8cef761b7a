#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace zuno {

// The usage reporter. It lives across scene loads and, for now, keeps the events it is given;
// the reporting back end connects to LogEvent.
class AnalyticsManager : public Component {
public:
    static inline Ref<AnalyticsManager> instance;

    // Game clock (scaled seconds) at which the player last started a game from the menu.
    float startSession = 0;
    // Every event logged, oldest first.
    std::vector<std::string> events;

    // The first reporter becomes the instance; a later copy removes its own component.
    void Awake() override;

    void LogEvent(std::string evt);
};

} // namespace zuno
