/*
 * Builds each request target from a fixed path and the caller's values. Values pass through
 * EncodeComponent one at a time, so an "&" inside one cannot start another parameter; the
 * submission line is the exception, as it arrives encoded.
 */
#include "protocol/Requests.h"

#include "protocol/QueryEncoding.h"

namespace zuno::protocol {

namespace {

std::string Join(std::string_view a, std::string_view b) {
    std::string out(a);
    out += b;
    return out;
}

// "&name=value" (or "?name=value" for the first), the value encoded.
std::string Pair(char lead, std::string_view name, std::string_view value) {
    std::string out(1, lead);
    out += name;
    out += '=';
    out += EncodeComponent(value);
    return out;
}

} // namespace

// PageTarget(20, 1, "a b") ends in "?amt=20&p=1&game=a%20b".
std::string PageTarget(std::int64_t perPage, std::int64_t page, std::string_view game) {
    return Join(LoadScoresPath, Pair('?', PageAmountParam, std::to_string(perPage)) +
                                    Pair('&', PageNumberParam, std::to_string(page)) + Pair('&', GameParam, game));
}

// Pair is not used here: encoding a second time would turn "%20" into "%2520".
std::string SubmissionTarget(std::string_view recordLine) {
    return Join(SaveScorePath, "?" + std::string(RecordParam) + "=" + std::string(recordLine));
}

std::string RankTarget(std::int64_t score, std::string_view name, std::string_view pid, std::string_view game) {
    return Join(GetRankPath, Pair('?', RankScoreParam, std::to_string(score)) + Pair('&', RankNameParam, name) +
                                 Pair('&', RankPidParam, pid) + Pair('&', GameParam, game));
}

// A "/" in the word becomes %2F, so the word stays a single path segment.
std::string DefinitionTarget(std::string_view word) { return Join(DefinitionsPrefix, EncodeComponent(word)); }

} // namespace zuno::protocol
