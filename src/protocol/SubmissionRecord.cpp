/*
 * Writes a submission as one line and cuts such a line back into fields. Split does no
 * percent-decoding, so its caller decodes the line beforehand.
 */
#include "protocol/SubmissionRecord.h"

#include "protocol/QueryEncoding.h"

namespace zuno::protocol {

std::string SubmissionRecord::Line() const {
    const std::string separator(1, Separator);
    return EncodeComponent(name) + separator + EncodeComponent(pid) + separator +
           EncodeComponent(std::to_string(level)) + separator + EncodeComponent(std::to_string(score)) + separator +
           EncodeComponent(std::to_string(check)) + separator + EncodeComponent(game);
}

// The returned views point into the text behind `line`, which must outlive them.
std::optional<SubmissionRecord::Fields> SubmissionRecord::Split(std::string_view line) {
    Fields fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(Separator, start);
        // Tested before the store, so a seventh field cannot write past the array. A trailing
        // comma still yields a last, empty field.
        if (count == FieldCount) return std::nullopt;
        fields[count++] = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (count != FieldCount) return std::nullopt;
    return fields;
}

} // namespace zuno::protocol
