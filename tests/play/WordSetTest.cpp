/*
 * Checks that a WordSet stores each word once, keeps insertion order while its table grows, and
 * can be filled again after Clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/WordSet.h"

namespace zuno {
namespace {

TEST(WordSet, KeepsEachWordOnceInOrderThroughGrowth) {
    WordSet set;
    EXPECT_FALSE(set.Contains("cat")) << "an empty set answers without a table";

    // Far more words than the smallest table, without Reserve, so the table is rebuilt often.
    std::vector<std::string> added;
    for (int i = 0; i < 5000; ++i) added.push_back("w" + std::to_string(i * 7919));
    for (const auto& word : added) EXPECT_TRUE(set.Insert(word));
    for (const auto& word : added) EXPECT_FALSE(set.Insert(word)) << word;
    EXPECT_TRUE(set.Insert("")) << "the empty word is a word like any other";

    ASSERT_EQ(set.Size(), added.size() + 1);
    for (std::size_t i = 0; i < added.size(); ++i) {
        ASSERT_EQ(set[i], added[i]);
        ASSERT_TRUE(set.Contains(added[i]));
    }
    EXPECT_TRUE(set.Contains(""));
    // Stored numbers are multiples of 7919, so "w7918" and "w15837" are each one below a stored
    // word, and "w" is a bare prefix of them all.
    for (const char* miss : {"w", "w1", "w7918", "w15837", "cat"}) EXPECT_FALSE(set.Contains(miss)) << miss;

    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(added[0]));
    EXPECT_TRUE(set.Insert(added[0]));
}

} // namespace
} // namespace zuno
