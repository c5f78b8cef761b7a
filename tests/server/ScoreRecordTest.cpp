#include "server/ScoreRecord.h"
#include "protocol/FieldRules.h"
#include "protocol/KnownChecks.h"

#include <gtest/gtest.h>

using namespace zuno;
using namespace zuno::server;
using zuno::protocol::FieldRules;

namespace {

TEST(ScoreRecordTest, ReadsAValidRecordInTheGamesFieldOrder) {
    const std::string check = std::to_string(protocol::CheckNumber("Zoë😀", 1234, 56));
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
    const std::string check = std::to_string(protocol::CheckNumber("Ann", 500, 4, other));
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

// Every player's game reads scores and levels as 32-bit numbers: a row past that must never be stored.
TEST(ScoreRecordTest, ScoresAndLevelsStopAtTheLargest32BitNumber) {
    const auto record = [](std::int64_t level, std::int64_t score) {
        return ScoreRecord::Parse("Ann,p," + std::to_string(level) + "," + std::to_string(score) + "," +
                                      std::to_string(protocol::CheckNumber("Ann", score, level)) + ",zuno",
                                  {});
    };
    EXPECT_TRUE(record(2147483647, 2147483647).accepted);
    for (const auto& [level, score] :
         {std::pair<std::int64_t, std::int64_t>{1, 2147483648}, {2147483648, 1}, {1, INT64_MAX}, {INT64_MAX, 1}}) {
        const RecordCheck r = record(level, score);
        EXPECT_FALSE(r.accepted) << level << " " << score;
        EXPECT_EQ(r.status, 400) << level << " " << score;
    }
}

// A name every other player sees: it must show something, and must not turn the text after it around.
TEST(ScoreRecordTest, NamesThatShowNothingOrReorderTheBoardAreRefused) {
    for (const char* bad : {
             " ",                        // a space
             "   ",                      // spaces
             "\u200b",                   // zero-width space
             "\u200b\u200c\u200d\u2060", // zero-width joiners and word joiner
             "\u3164\u3164",             // hangul fillers
             "\u00a0\u2003\u3000",       // no-break, em and ideographic spaces
             "\ufeff",                   // byte order mark
             "\u2800",                   // blank braille pattern
             "\u202eevil",               // right-to-left override
             "Ann\u202d",                // left-to-right override
             "a\u2067b\u2069",           // right-to-left isolate
             "\u200fAnn",                // right-to-left mark
         }) {
        EXPECT_FALSE(FieldRules::IsValidName(bad)) << bad;
        const std::string check = std::to_string(protocol::CheckNumber(bad, 10, 1));
        EXPECT_FALSE(ScoreRecord::Parse(std::string(bad) + ",p,1,10," + check + ",zuno", {}).accepted) << bad;
    }
    for (const char* good :
         {"A B", " Ann", "Zo\u00eb", "😀", "\u0645\u0631\u064a\u0645", "a\u200db", "\u05e9\u05dc\u05d5\u05dd"}) {
        EXPECT_TRUE(FieldRules::IsValidName(good)) << good;
    }
}

} // namespace

namespace {

// The server takes the check numbers worked out by hand for the game's names, and no neighbour of
// them; the empty name has a check number too but is no name.
TEST(ScoreRecordTest, TakesTheHandWorkedCheckNumbersAndNothingNextToThem) {
    for (const known::KnownCheck& c : known::KnownChecks()) {
        const auto line = [&](std::int64_t check) {
            return c.name + "," + known::Pid + "," + std::to_string(c.level) + "," + std::to_string(c.score) + "," +
                   std::to_string(check) + "," + known::Game;
        };
        const RecordCheck exact = ScoreRecord::Parse(line(c.check), {});
        if (c.name.empty()) {
            EXPECT_FALSE(exact.accepted);
            EXPECT_EQ(exact.status, 400);
            continue;
        }
        ASSERT_TRUE(exact.accepted) << c.label << ": " << exact.error;
        EXPECT_EQ(exact.entry.name, c.name);
        EXPECT_EQ(exact.entry.score, c.score);
        EXPECT_EQ(exact.entry.level, c.level);
        for (const std::int64_t near : {c.check - 1, c.check + 1}) {
            const RecordCheck off = ScoreRecord::Parse(line(near), {});
            EXPECT_FALSE(off.accepted) << c.label << " " << near;
            EXPECT_EQ(off.status, 403) << c.label << " " << near;
        }
    }
}

} // namespace
