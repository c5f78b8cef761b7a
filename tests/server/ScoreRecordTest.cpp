#include "server/ScoreRecord.h"
#include "server/FieldRules.h"

#include <gtest/gtest.h>

using namespace zuno;
using namespace zuno::server;

namespace {

TEST(ScoreRecordTest, ReadsAValidRecordInTheGamesFieldOrder) {
    const std::string check = std::to_string(Secrets::GetVerificationNumber("Zoë😀", 1234, 56));
    const RecordCheck r = ScoreRecord::Parse("Zoë😀,pid-9,56,1234," + check + ",zuno", {});
    ASSERT_TRUE(r.accepted) << r.error;
    EXPECT_EQ(r.entry.name, "Zoë😀");
    EXPECT_EQ(r.entry.pid, "pid-9");
    EXPECT_EQ(r.entry.level, 56);
    EXPECT_EQ(r.entry.score, 1234);
    EXPECT_EQ(r.entry.game, "zuno");
}

TEST(ScoreRecordTest, TheCheckFollowsTheConfiguredConstants) {
    const CheckConstants other{97, 3, 1'000'000};
    const std::string check = std::to_string(Secrets::GetVerificationNumber("Ann", 500, 4, other));
    EXPECT_TRUE(ScoreRecord::Parse("Ann,p,4,500," + check + ",zuno", other).accepted);
    const RecordCheck withDefaults = ScoreRecord::Parse("Ann,p,4,500," + check + ",zuno", {});
    EXPECT_FALSE(withDefaults.accepted);
    EXPECT_EQ(withDefaults.status, 403);
}

TEST(ScoreRecordTest, DecimalsWithin64Bits) {
    EXPECT_EQ(FieldRules::ParseNonNegative("0"), 0);
    EXPECT_EQ(FieldRules::ParseNonNegative("007"), 7);
    EXPECT_EQ(FieldRules::ParseNonNegative("9223372036854775807"), INT64_MAX);
    for (const char* bad : {"", "9223372036854775808", "18446744073709551616", "-1", "+1", " 1", "1 ", "1e3", "0x10"}) {
        EXPECT_FALSE(FieldRules::ParseNonNegative(bad)) << bad;
    }
}

TEST(ScoreRecordTest, NamesCountCharactersNotBytes) {
    EXPECT_TRUE(FieldRules::IsValidName(std::string(24, 'a')));
    EXPECT_FALSE(FieldRules::IsValidName(std::string(25, 'a')));
    std::string emoji;
    for (int i = 0; i < 24; ++i) emoji += "😀";
    EXPECT_TRUE(FieldRules::IsValidName(emoji));
    EXPECT_FALSE(FieldRules::IsValidName(emoji + "a"));
    EXPECT_FALSE(FieldRules::IsValidName("a\x7f"));
    EXPECT_FALSE(FieldRules::IsValidName("\xf4\x90\x80\x80")); // past U+10FFFF
    EXPECT_FALSE(FieldRules::IsValidName("\xe2\x82"));         // cut short
    EXPECT_FALSE(FieldRules::IsValidName("\xf0\x8f\xbf\xbf")); // overlong four-byte form
}

} // namespace
