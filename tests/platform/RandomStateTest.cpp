/*
 * Checks that a random stream's state, taken as text, lets another instance carry on with the same
 * draws, and that malformed text is refused without disturbing the stream.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

namespace zuno {
namespace {

std::vector<float> Draws(Random& random, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Value());
    return values;
}

TEST(RandomState, ARestoredStreamDrawsWhatTheOriginalDrawsNext) {
    Random original(7);
    Draws(original, 1000);
    const std::string state = original.State();
    Random restored(12345);
    ASSERT_TRUE(restored.Restore(state, 7));
    EXPECT_EQ(Draws(restored, 50), Draws(original, 50));
    EXPECT_EQ(restored.LastSeed(), 7u);
}

TEST(RandomState, TextThatIsNoStateChangesNothing) {
    // The last text is a real state with one extra number, so a Restore that ignored trailing
    // input would fail here.
    for (const std::string& text : std::vector<std::string>{"", "1 2 3", "not numbers", Random(3).State() + " 9"}) {
        Random random(5);
        Random same(5);
        EXPECT_FALSE(random.Restore(text, 1)) << text.substr(0, 20);
        EXPECT_EQ(random.LastSeed(), 5u);
        EXPECT_EQ(Draws(random, 5), Draws(same, 5));
    }
}

} // namespace
} // namespace zuno
