#include <gtest/gtest.h>

#include "protocol/CheckNumber.h"
#include "protocol/KnownChecks.h"

namespace zuno::protocol {
namespace {

using known::KnownCheck;

class KnownCheckNumber : public ::testing::TestWithParam<KnownCheck> {};

TEST_P(KnownCheckNumber, MatchesTheHandWorkedValue) {
    const KnownCheck& c = GetParam();
    EXPECT_EQ(Utf16Length(c.name), c.utf16Units);
    EXPECT_EQ(CheckNumber(c.name, c.score, c.level), c.check);
}

INSTANTIATE_TEST_SUITE_P(Names, KnownCheckNumber, ::testing::ValuesIn(known::KnownChecks()),
                         [](const auto& info) { return std::string(info.param.label); });

// A deployment's own constants: "Ann" is 3 units, 500 mod 97 = 15, 4 × 3 × 3 = 36, 51 mod 1 000 000.
TEST(CheckNumber, FollowsTheConstantsItIsGiven) {
    EXPECT_EQ(CheckNumber("Ann", 500, 4, CheckConstants{97, 3, 1'000'000}), 51);
    // The same constants with a modulus the sum passes: 51 mod 50 = 1.
    EXPECT_EQ(CheckNumber("Ann", 500, 4, CheckConstants{97, 3, 50}), 1);
}

// Characters of every UTF-8 width, and bytes that lead nothing, each counted as the rule counts them.
TEST(CheckNumber, CountsUtf16UnitsOfEveryWidth) {
    struct Case {
        const char* text;
        std::int64_t units;
    };
    for (const Case& c : {Case{"a", 1}, Case{"\u00e9", 1}, Case{"\u20ac", 1}, Case{"\U0001F600", 2}, Case{"e\u0301", 2},
                          Case{"\U0001F600\U0001F600a", 5}, Case{"\x80", 1}, Case{"\xff", 1}}) {
        EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
    }
}

} // namespace
} // namespace zuno::protocol
