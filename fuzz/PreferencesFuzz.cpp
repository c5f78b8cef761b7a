// The preferences file reader: whatever the file holds, its bytes are never lost (the file
// stays, or a copy or the moved-aside original holds them), every string and 32-bit integer
// value loads as written, and what the store writes back reloads to the same values with
// nothing moved aside.
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "FuzzScratch.h"
#include "platform/store/FilePreferences.h"

namespace {

using Expected = std::map<std::string, std::variant<int, std::string>>;

// The values the file should give, read independently of the store; false when the whole
// file should be refused.
bool ExpectedValues(const std::string& text, Expected& out) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return false;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) out.emplace(key, value.get<int>());
        } else if (value.is_number_integer()) {
            const std::int64_t number = value.get<std::int64_t>();
            if (number >= INT_MIN && number <= INT_MAX) out.emplace(key, static_cast<int>(number));
        }
    }
    return true;
}

void RequireValues(const zuno::FilePreferences& store, const Expected& expected, const char* what) {
    for (const auto& [key, value] : expected) {
        zuno::fuzz::Require(store.HasKey(key), what);
        if (const int* number = std::get_if<int>(&value)) {
            zuno::fuzz::Require(store.GetInt(key, *number ^ 1) == *number, what);
        } else {
            const std::string& text = std::get<std::string>(value);
            zuno::fuzz::Require(store.GetString(key, text + "x") == text, what);
        }
    }
}

int FileCount(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

bool SomeFileHolds(const std::filesystem::path& folder, const std::string& bytes) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (zuno::fuzz::ReadFile(entry.path()) == bytes) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    fuzz::SilenceLog();
    const std::string text = fuzz::Text(data, size);
    const std::filesystem::path folder = fuzz::FreshFolder();
    const std::filesystem::path file = folder / "preferences.json";
    fuzz::WriteFile(file, text);

    Expected expected;
    const bool readable = ExpectedValues(text, expected);
    FilePreferences store(file);
    fuzz::Require(store.IsPersistent(), "a writable folder left the store in memory");
    fuzz::Require(SomeFileHolds(folder, text), "the file's bytes are gone");
    if (readable) {
        RequireValues(store, expected, "a value of the file did not load as written");
        fuzz::Require(std::filesystem::exists(file), "a readable file was moved aside");
    } else {
        fuzz::Require(!std::filesystem::exists(file), "an unreadable file was left in place");
    }

    // A change rewrites the file; the rewritten file must read back in full, and as it is.
    std::string probe = "probe";
    while (expected.count(probe)) probe += "!";
    store.SetInt(probe, 7);
    store.DeleteKey(probe);
    const int filesBefore = FileCount(folder);
    FilePreferences again(file);
    fuzz::Require(FileCount(folder) == filesBefore, "the store's own file was moved aside or copied on reload");
    fuzz::Require(!again.HasKey(probe), "a deleted key came back");
    RequireValues(again, expected, "a value changed on its way through the file");
    return 0;
}
