#include "platform/store/Preferences.h"

#include "platform/core/Engine.h"
#include "platform/store/MemoryPreferences.h"

namespace zuno {

namespace {
// The engine's store in use; until one is installed, the engine's own memory store serves.
struct PreferencesInUse {
    PreferenceStore* store = nullptr;
    MemoryPreferences fallback;
};

// With no engine running nothing is kept: every key reads as absent and writes go nowhere.
class NoPreferences final : public PreferenceStore {
public:
    bool HasKey(const std::string&) const override { return false; }
    int GetInt(const std::string&, int def) const override { return def; }
    std::string GetString(const std::string&, const std::string& def) const override { return def; }
    void SetInt(const std::string&, int) override {}
    void SetString(const std::string&, const std::string&) override {}
    void DeleteKey(const std::string&) override {}
    void DeleteAll() override {}
};
} // namespace

void Preferences::Use(PreferenceStore* store) {
    if (Engine* engine = Engine::Current()) engine->registry().Get<PreferencesInUse>().store = store;
}

PreferenceStore& Preferences::Current() {
    Engine* engine = Engine::Current();
    if (!engine) {
        // Holds nothing, so one for the whole program shares nothing between engines.
        static NoPreferences none;
        return none;
    }
    PreferencesInUse& use = engine->registry().Get<PreferencesInUse>();
    return use.store ? *use.store : use.fallback;
}

} // namespace zuno
