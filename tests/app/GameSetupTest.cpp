/*
 * Writes small word lists to temporary files and loads them through the options, as a run naming
 * its own list would. A list is accepted once an entry holds a letter; otherwise the result is
 * null and the error names the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSetup.h"
#include "app/Options.h"

namespace zuno {
namespace {

namespace fs = std::filesystem;

struct WordListCase {
    const char* name;
    std::string text;
    bool accepted;
};

class WordListFile : public testing::TestWithParam<WordListCase> {};

TEST_P(WordListFile, IsRefusedWithOneLineWhenNoEntryHoldsALetter) {
    const fs::path file = fs::temp_directory_path() / ("zuno-words-" + std::string(GetParam().name) + ".txt");
    // Binary mode keeps the newlines as given, and the temporary stream is closed before the list
    // is loaded.
    std::ofstream(file, std::ios::binary) << GetParam().text;
    Options options;
    options.wordsFile = file.string();
    std::string error;

    auto words = LoadWordList(options, error);

    // Expectations don't end the test, so the file is still removed after a failure.
    EXPECT_EQ(words != nullptr, GetParam().accepted) << error;
    if (!GetParam().accepted) {
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    fs::remove(file);
}

// In "123\n\ncat" the number and blank line don't spoil the list, and the last word counts without
// a newline.
INSTANTIATE_TEST_SUITE_P(Cases, WordListFile,
                         testing::Values(WordListCase{"empty", "", false}, WordListCase{"blank_lines", "\n\n\n", false},
                                         WordListCase{"digits_and_marks", "123\n--\n'\n", false},
                                         WordListCase{"one_word_at_the_end", "123\n\ncat", true},
                                         WordListCase{"words", "cat\ndog\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WordListFile, MissingFileNamesThePath) {
    Options options;
    options.wordsFile = "/nonexistent/zuno/words.txt";
    std::string error;
    EXPECT_EQ(LoadWordList(options, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/zuno/words.txt"), std::string::npos) << error;
}

} // namespace
} // namespace zuno
