#pragma once
#include <string>

#include "platform/store/PreferenceStore.h"

namespace zuno {

// The game's one way to the preferences: static calls forwarded to the current engine's store.
// The app installs a FilePreferences at start-up; without one the engine's own memory store
// serves, and with no engine running nothing is kept.
class Preferences {
public:
    // Makes `store` the current engine's (not owned; it must outlive its use). nullptr restores
    // the engine's memory store. With no engine running it does nothing.
    static void Use(PreferenceStore* store);
    static PreferenceStore& Current();

    static bool HasKey(const std::string& key) { return Current().HasKey(key); }
    static int GetInt(const std::string& key, int def = 0) { return Current().GetInt(key, def); }
    static std::string GetString(const std::string& key, const std::string& def = "") {
        return Current().GetString(key, def);
    }
    static void SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
    static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
};

} // namespace zuno
