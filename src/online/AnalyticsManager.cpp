#include "online/AnalyticsManager.h"

#include <utility>

#include "platform/core/Engine.h"

namespace zuno {

void AnalyticsManager::Awake() {
    // The object is carried across scene loads either way, so a copy that arrives with a
    // reloaded scene leaves its object alive but takes itself out.
    DontDestroyOnLoad(&gameObject());
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = Ref(this);
}

void AnalyticsManager::LogEvent(std::string evt) { events.push_back(std::move(evt)); }

} // namespace zuno
