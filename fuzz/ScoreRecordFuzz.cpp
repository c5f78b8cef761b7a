// The server's score record: a record it accepts has fields that meet every rule, and the same
// entry written back as a record, with its own check number, is accepted as the same entry;
// a refusal is a 400 or a 403 with a reason.
#include <string>

#include "FuzzScratch.h"
#include "protocol/CheckNumber.h"
#include "protocol/FieldRules.h"
#include "server/ScoreRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    using namespace zuno::server;
    using protocol::FieldRules;
    const std::string record = fuzz::Text(data, size);
    const CheckConstants constants;
    const RecordCheck check = ScoreRecord::Parse(record, constants);
    if (!check.accepted) {
        fuzz::Require(check.status == 400 || check.status == 403, "a refusal with another status");
        fuzz::Require(!check.error.empty(), "a refusal without a reason");
        return 0;
    }
    const ScoreEntry& entry = check.entry;
    fuzz::Require(FieldRules::IsValidName(entry.name), "an accepted name breaks the name rules");
    fuzz::Require(FieldRules::IsValidToken(entry.pid) && FieldRules::IsValidToken(entry.game),
                  "an accepted identifier or game name breaks the token rules");
    fuzz::Require(entry.score >= 0 && entry.level >= 0, "a negative score or level");
    fuzz::Require(check.status == 200 && check.error.empty(), "an acceptance with an error");

    const std::string again =
        entry.name + "," + entry.pid + "," + std::to_string(entry.level) + "," + std::to_string(entry.score) + "," +
        std::to_string(protocol::CheckNumber(entry.name, entry.score, entry.level, constants)) + "," + entry.game;
    const RecordCheck reread = ScoreRecord::Parse(again, constants);
    fuzz::Require(reread.accepted, "the accepted entry, written back, is refused");
    fuzz::Require(reread.entry.name == entry.name && reread.entry.pid == entry.pid && reread.entry.game == entry.game &&
                      reread.entry.score == entry.score && reread.entry.level == entry.level,
                  "the accepted entry, written back, reads as another");
    return 0;
}
