/*
 * Turns a submission record into a ScoreEntry or a refusal. Parse splits the record, checks the
 * fields one after another and stops at the first that fails, so a caller sees a single reason.
 * The check number is compared last, once the values it is computed from have been parsed.
 */
#include "server/ScoreRecord.h"

#include "protocol/FieldRules.h"
#include "protocol/SubmissionRecord.h"

namespace zuno::server {

using protocol::FieldRules;
using protocol::SubmissionRecord;

// Leaves accepted false and the entry empty, so only status and error carry meaning in a refusal.
RecordCheck ScoreRecord::Refuse(int status, std::string error) {
    RecordCheck check;
    check.status = status;
    check.error = std::move(error);
    return check;
}

RecordCheck ScoreRecord::Parse(std::string_view record, const CheckConstants& constants) {
    const std::optional<SubmissionRecord::Fields> split = SubmissionRecord::Split(record);
    if (!split) return Refuse(400, "the record must have exactly six fields");
    const SubmissionRecord::Fields& fields = *split;
    const std::string_view name = fields[SubmissionRecord::Name];
    if (!FieldRules::IsValidName(name)) {
        return Refuse(400, "the name must be valid UTF-8, 1 to 24 characters, without commas or control characters");
    }
    if (!FieldRules::IsValidToken(fields[SubmissionRecord::Pid]))
        return Refuse(400, "the player identifier is missing or malformed");
    // The game reads scores and levels as 32-bit numbers; one row past that would stop every
    // player's page from being read.
    const auto level = FieldRules::ParseNonNegative(fields[SubmissionRecord::Level]);
    // The empty result is tested first, so the value is read only when parsing succeeded.
    // 2147483647 passes and 2147483648 is refused.
    if (!level || *level > FieldRules::maxGameNumber) {
        return Refuse(400, "the level must be a non-negative decimal up to 2147483647");
    }
    const auto score = FieldRules::ParseNonNegative(fields[SubmissionRecord::Score]);
    if (!score || *score > FieldRules::maxGameNumber) {
        return Refuse(400, "the score must be a non-negative decimal up to 2147483647");
    }
    const auto check = FieldRules::ParseNonNegative(fields[SubmissionRecord::Check]);
    if (!check) return Refuse(400, "the check number must be a non-negative decimal");
    if (!FieldRules::IsValidToken(fields[SubmissionRecord::Game]))
        return Refuse(400, "the game name is missing or malformed");
    // The number is recomputed from the parsed score and level, not their text. A mismatch is the
    // only 403; malformed fields get 400.
    if (*check != protocol::CheckNumber(name, *score, *level, constants)) {
        return Refuse(403, "the check number does not match");
    }
    RecordCheck accepted;
    accepted.accepted = true;
    accepted.status = 200;
    // The views are copied into strings, so the entry does not depend on the record's buffer. The
    // locale stays empty because the record has no such field.
    accepted.entry = ScoreEntry{std::string(fields[SubmissionRecord::Game]),
                                std::string(fields[SubmissionRecord::Pid]),
                                std::string(name),
                                *score,
                                *level,
                                {}};
    return accepted;
}

} // namespace zuno::server
