/*
 * Checks the text that goes out in requests: record lines, request targets and the
 * percent-encoding beneath them, and the splitting of a line back into fields. The functions are
 * called directly and their strings compared whole, so field order, literal commas and escapes are
 * all pinned. One suite runs over the table of hand-worked rows; the plain tests add characters
 * and malformed lines which that table lacks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "protocol/KnownChecks.h"
#include "protocol/QueryEncoding.h"
#include "protocol/Requests.h"
#include "protocol/SubmissionRecord.h"

namespace zuno::protocol {
namespace {

using known::KnownCheck;

class KnownRequest : public ::testing::TestWithParam<KnownCheck> {};

TEST_P(KnownRequest, TheRecordLineAndTheRankQueryAreTheHandWorkedOnes) {
    const KnownCheck& c = GetParam();
    // Level comes before score here, while the rank target takes the score first. Both are
    // integers, so a swap would still compile; the rows with 100000 and 1234567 would show it.
    const SubmissionRecord record{c.name, known::Pid, c.level, c.score, c.check, known::Game};
    EXPECT_EQ(record.Line(), c.recordLine);
    // The line is encoded field by field already and is appended as it stands. A second encoding
    // would turn "%20" into "%2520" and the separating commas into "%2C".
    EXPECT_EQ(SubmissionTarget(record.Line()), "/leaderboards/save-score.php?str=" + c.recordLine);
    EXPECT_EQ(RankTarget(c.score, c.name, known::DevicePid, known::Game), c.rankTarget);
}

INSTANTIATE_TEST_SUITE_P(Names, KnownRequest, ::testing::ValuesIn(known::KnownChecks()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Requests, ThePageAsksAmountPageAndGameInThatOrder) {
    EXPECT_EQ(PageTarget(7, 3, "zuno+beta"), "/leaderboards/load-scores.php?amt=7&p=3&game=zuno%2Bbeta");
    EXPECT_EQ(PageTarget(5, 0, "zuno"), "/leaderboards/load-scores.php?amt=5&p=0&game=zuno");
}

// Every character that means something in a query or a record travels as data.
TEST(Requests, ValuesAreEncodedSoNoneCanChangeTheQuery) {
    // Left raw, the name would add a game parameter of its own, and the "#" in the identifier
    // would cut the query short as a fragment.
    EXPECT_EQ(RankTarget(1, "a&game=x", "p#1", "z,u"),
              "/leaderboards/get-rank.php?score=1&name=a%26game%3Dx&pid=p%231&game=z%2Cu");
    const SubmissionRecord record{"Bo, Jr.", "id/1", 2, 3, 4, "zu no"};
    EXPECT_EQ(record.Line(), "Bo%2C%20Jr.,id%2F1,2,3,4,zu%20no");
    EXPECT_EQ(DefinitionTarget("cat"), "/api/v2/entries/en_US/cat");
    EXPECT_EQ(DefinitionTarget("a b?"), "/api/v2/entries/en_US/a%20b%3F");
}

TEST(QueryEncoding, KeepsLettersDigitsAndUnreservedMarksAndEncodesTheRest) {
    EXPECT_EQ(EncodeComponent("Ab9-._~"), "Ab9-._~");
    EXPECT_EQ(EncodeComponent("a b&c=d#e+f,g/h?%"), "a%20b%26c%3Dd%23e%2Bf%2Cg%2Fh%3F%25");
    // Each byte gets its own escape: two for U+00E9, four for U+1F600.
    EXPECT_EQ(EncodeComponent("\xC3\xA9\xF0\x9F\x98\x80"), "%C3%A9%F0%9F%98%80");
}

TEST(SubmissionRecord, SplitsOnlyALineOfExactlySixFields) {
    struct Case {
        const char* line;
        std::optional<std::vector<std::string>> fields;
    };
    // Five commas make six fields even when all are empty, while a trailing sixth comma starts a
    // seventh field and the line is refused.
    const Case cases[] = {
        {"Zo\u00eb,3f2a-id,100000,1234567,228450935,zuno",
         std::vector<std::string>{"Zo\u00eb", "3f2a-id", "100000", "1234567", "228450935", "zuno"}},
        {",,,,,", std::vector<std::string>(6, "")},
        {"a,b,1,2,3", std::nullopt},
        {"a,b,1,2,3,g,", std::nullopt},
        {"a,b,1,2,3,g,h", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto split = SubmissionRecord::Split(c.line);
        ASSERT_EQ(split.has_value(), c.fields.has_value()) << c.line;
        if (!split) continue;
        for (std::size_t i = 0; i < SubmissionRecord::FieldCount; ++i) EXPECT_EQ((*split)[i], (*c.fields)[i]) << c.line;
    }
    // Six different letters tie each named index to its position.
    const auto fields = SubmissionRecord::Split("n,p,l,s,c,g");
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)[SubmissionRecord::Name], "n");
    EXPECT_EQ((*fields)[SubmissionRecord::Pid], "p");
    EXPECT_EQ((*fields)[SubmissionRecord::Level], "l");
    EXPECT_EQ((*fields)[SubmissionRecord::Score], "s");
    EXPECT_EQ((*fields)[SubmissionRecord::Check], "c");
    EXPECT_EQ((*fields)[SubmissionRecord::Game], "g");
}

} // namespace
} // namespace zuno::protocol
