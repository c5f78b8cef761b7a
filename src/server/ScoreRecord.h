#pragma once
#include "protocol/CheckNumber.h"
#include "server/ScoreEntry.h"

#include <string>
#include <string_view>

namespace zuno::server {

// The outcome of reading a submission: the entry, or the HTTP status and the reason it was refused.
struct RecordCheck {
    bool accepted = false;
    int status = 400;
    std::string error;
    ScoreEntry entry;
};

// Reads a decoded submission record (protocol::SubmissionRecord) and holds it to every field rule.
class ScoreRecord {
public:
    static RecordCheck Parse(std::string_view record, const CheckConstants& constants);

private:
    static RecordCheck Refuse(int status, std::string error);
};

} // namespace zuno::server
