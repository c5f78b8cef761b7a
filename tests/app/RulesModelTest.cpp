#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/core/TextAsset.h"
#include "testkit/TestWorld.h"

// A second reading of the rules, kept deliberately plain and apart from the game's own code, that
// every traced placement of seeded games must agree with.

namespace zuno {
namespace {

class PlainRules {
public:
    explicit PlainRules(std::set<std::string> words) : dictionary(std::move(words)) {}

    struct Outcome {
        std::vector<std::string> words;
        int points = 0;
        int multiplier = 1;
        int score = 0;
    };

    // Puts the letters on their cells, takes the longest word of three or more letters from
    // every row and column through a new tile, removes the word's tiles and scores them.
    Outcome Play(const std::vector<std::string>& letters, const std::vector<std::array<int, 2>>& cells) {
        for (std::size_t i = 0; i < letters.size(); ++i) grid[cells[i][1]][cells[i][0]] = letters[i];
        std::set<std::vector<std::array<int, 2>>> linesRead;
        std::set<std::array<int, 2>> exploding;
        Outcome outcome;
        for (const auto& cell : cells)
            for (const bool across : {true, false}) {
                const std::vector<std::array<int, 2>> line = LineThrough(cell, across);
                if (!linesRead.insert(line).second) continue;
                const std::vector<std::array<int, 2>> word = LongestWord(line);
                if (word.empty()) continue;
                std::string text;
                for (const auto& c : word) {
                    text += grid[c[1]][c[0]];
                    exploding.insert(c);
                }
                outcome.words.push_back(text);
            }
        const int tiles = static_cast<int>(exploding.size());
        outcome.multiplier = multiplier;
        outcome.points = multiplier * tiles * tiles;
        score += outcome.points;
        outcome.score = score;
        multiplier = tiles == 0 ? multiplier + 1 : 1;
        for (const auto& c : exploding) grid[c[1]][c[0]].clear();
        return outcome;
    }

private:
    // The cells of the unbroken run of letters through `cell`, left to right or top to bottom.
    std::vector<std::array<int, 2>> LineThrough(std::array<int, 2> cell, bool across) const {
        const int dc = across ? 1 : 0, dr = across ? 0 : 1;
        const auto filled = [this](int c, int r) { return c >= 0 && c < 10 && r >= 0 && r < 8 && !grid[r][c].empty(); };
        int c = cell[0], r = cell[1];
        while (filled(c - dc, r - dr)) c -= dc, r -= dr;
        std::vector<std::array<int, 2>> line;
        for (; filled(c, r); c += dc, r += dr) line.push_back({c, r});
        return line;
    }

    // The longest word in the line, the first of those; empty for none.
    std::vector<std::array<int, 2>> LongestWord(const std::vector<std::array<int, 2>>& line) const {
        for (std::size_t length = line.size(); length >= 3; --length)
            for (std::size_t start = 0; start + length <= line.size(); ++start) {
                std::string text;
                for (std::size_t i = start; i < start + length; ++i) text += grid[line[i][1]][line[i][0]];
                if (dictionary.count(text))
                    return {line.begin() + static_cast<std::ptrdiff_t>(start),
                            line.begin() + static_cast<std::ptrdiff_t>(start + length)};
            }
        return {};
    }

    std::set<std::string> dictionary;
    std::string grid[8][10];
    int multiplier = 1;
    int score = 0;
};

std::string ShippedWordsPath() { return ZUNO_BINARY_DIR "/bin/content/words.txt"; }

std::set<std::string> ShippedWords() {
    std::set<std::string> words;
    std::ifstream in(ShippedWordsPath());
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) words.insert(line);
    return words;
}

// Checks every placement line of `trace` against the plain rules, a fresh board for each game;
// returns the placements checked.
int CheckTrace(std::istream& trace, const std::set<std::string>& words, const std::string& source) {
    int checked = 0, game = -1;
    std::unique_ptr<PlainRules> rules;
    for (std::string text; std::getline(trace, text);) {
        const auto line = nlohmann::json::parse(text);
        if (!line.contains("move")) continue;
        if (line["game"].get<int>() != game) {
            game = line["game"].get<int>();
            rules = std::make_unique<PlainRules>(words);
        }
        const PlainRules::Outcome expected = rules->Play(line["letters"], line["cells"]);
        std::vector<std::string> traced = line["words"];
        std::vector<std::string> found = expected.words;
        // The order of a turn's words is the game's pace, not a rule: compare them as sets.
        std::sort(traced.begin(), traced.end());
        std::sort(found.begin(), found.end());
        const std::string where = source + " game " + std::to_string(game) + " move " + line["move"].dump();
        EXPECT_EQ(traced, found) << where;
        EXPECT_EQ(line["points"].get<int>(), expected.points) << where;
        EXPECT_EQ(line["multiplier"].get<int>(), expected.multiplier) << where;
        EXPECT_EQ(line["score"].get<int>(), expected.score) << where;
        ++checked;
    }
    return checked;
}

TEST(RulesModel, AgreesWithTheKeptTraceOfSeedSeven) {
    const std::set<std::string> words = ShippedWords();
    ASSERT_FALSE(words.empty());
    std::ifstream trace(ZUNO_SOURCE_DIR "/tests/golden/trace-seed-7.jsonl");
    ASSERT_TRUE(trace);
    EXPECT_GT(CheckTrace(trace, words, "trace-seed-7"), 10);
}

TEST(RulesModel, AgreesWithEveryPlacementOfFreshSeededGames) {
    const std::set<std::string> words = ShippedWords();
    std::string error;
    MainSceneOptions options;
    options.wordList = TextAsset::Load(ShippedWordsPath(), &error);
    ASSERT_TRUE(options.wordList) << error;
    testkit::TestWorld world(3);
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());
    for (const std::uint64_t seed : {11u, 12u, 500u}) {
        std::stringstream trace;
        ASSERT_TRUE(session.PlayGame(seed, static_cast<int>(seed), &trace).finished);
        EXPECT_GT(CheckTrace(trace, words, "seed " + std::to_string(seed)), 5);
    }
}

} // namespace
} // namespace zuno
