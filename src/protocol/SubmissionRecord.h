#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::protocol {

// The text a submission carries: "name,pid,level,score,check,game". The separator has no escape,
// so no field may hold a ","; the name is the only free text and its rule keeps it out.
struct SubmissionRecord {
    static constexpr char Separator = ',';
    static constexpr std::size_t FieldCount = 6;
    // Where each field stands in the line.
    enum Field : std::size_t {
        Name,
        Pid,
        Level,
        Score,
        Check,
        Game
    };
    using Fields = std::array<std::string_view, FieldCount>;

    std::string name;
    std::string pid;
    std::int64_t level = 0;
    std::int64_t score = 0;
    std::int64_t check = 0;
    std::string game;

    // The line as it goes into the query: each field percent-encoded on its own, joined by
    // literal separators.
    std::string Line() const;
    // The six fields of a decoded line, or nothing when it does not hold exactly six.
    static std::optional<Fields> Split(std::string_view line);
};

} // namespace zuno::protocol
