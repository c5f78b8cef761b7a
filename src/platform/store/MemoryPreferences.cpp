/*
 * Keeps the preferences in one map and tells a subclass through Changed when to save it. SetInt
 * and SetString both end in Set, which stays silent when the key already holds the same value, so
 * a file store is not rewritten for nothing.
 */
#include "platform/store/MemoryPreferences.h"

namespace zuno {

// True for either type: a key holding a string counts here, though GetInt answers `def` for it.
bool MemoryPreferences::HasKey(const std::string& key) const { return entries.count(key) != 0; }

int MemoryPreferences::GetInt(const std::string& key, int def) const {
    const auto found = entries.find(key);
    if (found == entries.end()) return def;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : def;
}

std::string MemoryPreferences::GetString(const std::string& key, const std::string& def) const {
    const auto found = entries.find(key);
    if (found == entries.end()) return def;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : def;
}

void MemoryPreferences::SetInt(const std::string& key, int value) { Set(key, value); }

void MemoryPreferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void MemoryPreferences::DeleteKey(const std::string& key) {
    if (entries.erase(key) != 0) Changed();
}

void MemoryPreferences::DeleteAll() {
    // Always report the change, so that a file store also clears a file it could not read back.
    entries.clear();
    Changed();
}

void MemoryPreferences::Set(const std::string& key, Value value) {
    auto [where, added] = entries.try_emplace(key, value);
    if (!added) {
        // Variants holding different types compare unequal, so replacing 1 with "1" is a change.
        if (where->second == value) return;
        where->second = std::move(value);
    }
    Changed();
}

} // namespace zuno
