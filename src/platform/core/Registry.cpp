#include "platform/core/Registry.h"

#include <atomic>

namespace zuno {

void Registry::Clear() {
    while (!made.empty()) {
        slots[made.back()].reset();
        made.pop_back();
    }
}

std::size_t Registry::NextSlot() {
    // Numbers types, not engines: the same type has the same index in every registry.
    static std::atomic<std::size_t> next{0};
    return next++;
}

} // namespace zuno
