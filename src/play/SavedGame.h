#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/Board.h"

namespace zuno {

// The block in the hand as it was dealt: which template, turned how far, with which letters.
struct SavedBlock {
    int shape = 0;                    // index into the hand's block templates
    float angle = 0;                  // degrees, one of the template's angles
    std::vector<std::string> letters; // in tile order
};

// A game in progress as it stands when a turn has ended: everything the next turns depend on,
// so that a game played on from here deals, scores and ends exactly as it would have without the
// interruption. Kept as JSON in the profile beside the preferences.
struct SavedGame {
    // Raised whenever the meaning of a field changes; a file of another version is set aside.
    static constexpr int FormatVersion = 1;

    // What a cell taken by a tile without a letter holds; no letter is written so.
    static constexpr const char* Blocked = "#";

    // The board's letters, row by row from the top, an empty string for a free cell.
    std::vector<std::vector<std::string>> board;
    SavedBlock block;
    int score = 0;
    // The best score stored when the game was saved; -1 when there was none.
    int best = -1;
    int multiplier = 1;
    // The highest multiplier a scoring placement used, which a daily game shares.
    int bestMultiplier = 1;
    int moves = 0;
    // The words formed so far, in order.
    std::vector<std::string> formed;
    // The letters the next blocks will show, front first.
    std::vector<std::string> letterPool;
    // The rules' and the cosmetic random streams' states, and the seed the game began with.
    std::string rulesStream;
    std::string cosmeticStream;
    std::uint64_t seed = 0;
    // The date of a daily game (YYYY-MM-DD), empty for an ordinary one.
    std::string daily;
    // The fingerprint of the word list the game was played with.
    std::string wordList;

    std::string ToJson() const;
    // Reads a saved game written for the word list `fingerprint`; nullopt with `why` set for text
    // that is no saved game of this version and list.
    static std::optional<SavedGame> FromJson(const std::string& text, const std::string& fingerprint, std::string* why);

    // The saved game in the profile, if there is one the game can play on. One that cannot be
    // read, is of another version or for another word list is set aside with one log line.
    // A daily game is kept apart from an ordinary one (`daily`), so each has a file of its own.
    static std::optional<SavedGame> Load(const std::string& fingerprint, bool daily = false);
    // Writes it atomically; a failure is logged.
    static bool Store(const SavedGame& game);
    static bool Exists(bool daily = false);
    static void Erase(bool daily = false);
    // The profile file a game of that kind is kept in.
    static const char* FileOf(bool daily);
};

} // namespace zuno
