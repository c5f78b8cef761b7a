#include "platform/ui/EventTrigger.h"

namespace zuno {

void EventTrigger::Run(const Actions& actions) {
    // A copy: an action may rebind the trigger's lists or destroy the trigger itself.
    const Actions pending = actions;
    for (const auto& action : pending)
        if (action) action();
}

} // namespace zuno
