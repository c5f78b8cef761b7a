#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/store/PreferenceStore.h"

namespace zuno {

// Preferences that live as long as the object: for tests, and the base of the file store.
class MemoryPreferences : public PreferenceStore {
public:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value>;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int def = 0) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

protected:
    // Called after every change that altered the values; a subclass persists them here.
    virtual void Changed() {}
    const Values& values() const { return entries; }
    void ReplaceValues(Values values) { entries = std::move(values); }

private:
    void Set(const std::string& key, Value value);

    Values entries;
};

} // namespace zuno
