#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zuno {

// Fills a record from JSON by member name. A record type declares its members with
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT: members missing from the text keep their
// defaults and unknown members are ignored, while text that is not JSON, a top level that is
// not an object, or a member of the wrong type gives no record at all.
template <class Record>
std::optional<Record> ReadJsonRecord(std::string_view text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    try {
        return document.get<Record>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace zuno
