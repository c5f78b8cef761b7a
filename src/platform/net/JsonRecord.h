#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zuno {

// Fills a record from JSON by member name. A record type declares its members with
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT: members missing from the text keep their
// defaults and unknown members are ignored, while text that is not JSON, a top level that is
// not an object, or a member of the wrong type gives no record at all.
// An integer member read by name, for records that write their from_json by hand: the library
// converts any number to a narrower integer with a plain cast, so 1e40 or 2^32 would come out
// undefined or wrapped. Here a missing member keeps its default, a number that is not a whole
// number in the member's range is the wrong type.
template <class Int>
void ReadIntMember(const nlohmann::json& object, const char* key, Int& member) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    using Limits = std::numeric_limits<Int>;
    if (found->is_number_unsigned()) {
        const std::uint64_t value = found->template get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(Limits::max())) return void(member = static_cast<Int>(value));
    } else if (found->is_number_integer()) {
        const std::int64_t value = found->template get<std::int64_t>();
        if (value >= static_cast<std::int64_t>(Limits::min()) && value <= static_cast<std::int64_t>(Limits::max()))
            return void(member = static_cast<Int>(value));
    } else if (found->is_number_float()) {
        const double value = found->template get<double>();
        if (std::trunc(value) == value && value >= static_cast<double>(Limits::min()) &&
            value <= static_cast<double>(Limits::max()))
            return void(member = static_cast<Int>(value));
    }
    throw nlohmann::json::type_error::create(302, std::string("member '") + key + "' is not a whole number in range",
                                             &*found);
}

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
