/*
 * Checks against a table that scores are rounded to whole numbers first and then grouped in threes
 * with spaces, so 999.5 gains a separator.
 */
#include <gtest/gtest.h>

#include <utility>

#include "presentation/ScoreString.h"

namespace zuno {
namespace {

TEST(ScoreString, RoundsHalfAwayFromZeroAndGroupsByThrees) {
    // A float cannot hold 2147483647 and stores 2147483648, which is why the last text ends in 648
    // and lies beyond a 32-bit int.
    const std::pair<float, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {1200000, "1 200 000"},
        {100000, "100 000"},
        {0.5f, "1"},
        {2.5f, "3"},
        {-0.5f, "-1"},
        {1234.4f, "1 234"},
        {-1234567, "-1 234 567"},
        {999.5f, "1 000"},
        {2147483647.0f, "2 147 483 648"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ScoreString(value), text) << value;
}

} // namespace
} // namespace zuno
