#include "platform/store/Preferences.h"

#include "platform/store/MemoryPreferences.h"

namespace zuno {

namespace {
MemoryPreferences& Fallback() {
    static MemoryPreferences store;
    return store;
}

PreferenceStore*& CurrentStore() {
    static PreferenceStore* store = nullptr;
    return store;
}
} // namespace

void Preferences::Use(PreferenceStore* store) { CurrentStore() = store; }

PreferenceStore& Preferences::Current() { return CurrentStore() ? *CurrentStore() : Fallback(); }

} // namespace zuno
