/*
 * Checks the word list that the build leaves in its output directory: its size, its alphabet, its
 * strict order, and which words it holds or leaves out. The list is read once for the whole suite
 * and shared by the tests, which only read it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty list, not an error. Binary mode keeps a carriage
// return on its line on every platform, so the letters-only test would catch it.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class WordListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { words = ReadLines(ZUNO_BINARY_DIR "/bin/content/words.txt"); }
    static std::vector<std::string> words;
};
std::vector<std::string> WordListTest::words;

TEST_F(WordListTest, IsBuiltWithAPlausibleSize) {
    ASSERT_FALSE(words.empty()) << "missing or empty: " ZUNO_BINARY_DIR "/bin/content/words.txt";
    EXPECT_GE(words.size(), 60000u);
    EXPECT_LE(words.size(), 100000u);
}

TEST_F(WordListTest, EveryLineIsLowerCaseLettersOnly) {
    for (const std::string& word : words) {
        ASSERT_FALSE(word.empty());
        ASSERT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << "bad entry '" << word << "'";
    }
}

TEST_F(WordListTest, IsSortedAndUnique) {
    ASSERT_FALSE(words.empty());
    // With >= the search stops at the first pair that does not strictly rise: "cat", "cat" as well
    // as "dog", "cat".
    const auto repeated = std::adjacent_find(words.begin(), words.end(),
                                             [](const std::string& a, const std::string& b) { return a >= b; });
    // The message is evaluated only on failure, when the iterator points at a real word and may be
    // dereferenced.
    EXPECT_EQ(repeated, words.end()) << "out of order or repeated near '" << *repeated << "'";
}

TEST_F(WordListTest, HoldsCommonWordsButNoBlocklistedOne) {
    ASSERT_FALSE(words.empty());
    // Binary search is valid only on a sorted list, so this test relies on the order checked
    // above.
    auto contains = [](const std::string& word) { return std::binary_search(words.begin(), words.end(), word); };
    for (const char* common : {"cat", "dog", "planet", "word", "puzzle"}) EXPECT_TRUE(contains(common)) << common;

    const std::vector<std::string> blocked = ReadLines(ZUNO_SOURCE_DIR "/src/content/words/blocklist.txt");
    // Without this, an unreadable blocklist would leave the loop empty and the test would pass.
    ASSERT_GT(blocked.size(), 20u);
    for (const std::string& word : blocked) EXPECT_FALSE(contains(word)) << word;
}

} // namespace
