#include "server/ScoreRecord.h"

#include "server/FieldRules.h"

#include <vector>

namespace zuno::server {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

} // namespace

RecordCheck ScoreRecord::Refuse(int status, std::string error) {
    RecordCheck check;
    check.status = status;
    check.error = std::move(error);
    return check;
}

RecordCheck ScoreRecord::Parse(std::string_view record, const CheckConstants& constants) {
    const std::vector<std::string_view> fields = Split(record, ',');
    if (fields.size() != 6) return Refuse(400, "the record must have exactly six fields");
    const std::string_view name = fields[0];
    if (!FieldRules::IsValidName(name)) {
        return Refuse(400, "the name must be valid UTF-8, 1 to 24 characters, without commas or control characters");
    }
    if (!FieldRules::IsValidToken(fields[1])) return Refuse(400, "the player identifier is missing or malformed");
    // The game reads scores and levels as 32-bit numbers; one row past that would stop every
    // player's page from being read.
    const auto level = FieldRules::ParseNonNegative(fields[2]);
    if (!level || *level > FieldRules::maxGameNumber) {
        return Refuse(400, "the level must be a non-negative decimal up to 2147483647");
    }
    const auto score = FieldRules::ParseNonNegative(fields[3]);
    if (!score || *score > FieldRules::maxGameNumber) {
        return Refuse(400, "the score must be a non-negative decimal up to 2147483647");
    }
    const auto check = FieldRules::ParseNonNegative(fields[4]);
    if (!check) return Refuse(400, "the check number must be a non-negative decimal");
    if (!FieldRules::IsValidToken(fields[5])) return Refuse(400, "the game name is missing or malformed");
    if (*check != Secrets::GetVerificationNumber(name, *score, *level, constants)) {
        return Refuse(403, "the check number does not match");
    }
    RecordCheck accepted;
    accepted.accepted = true;
    accepted.status = 200;
    accepted.entry = ScoreEntry{std::string(fields[5]), std::string(fields[1]), std::string(name), *score, *level, {}};
    return accepted;
}

} // namespace zuno::server
