#pragma once

namespace zuno::PreferenceKeys {

// The names the game stores its preferences under. Preference files written by earlier
// versions of the game are read with these, so a name never changes.
inline constexpr const char* PlayerName = "PlayerName";       // the name scores are sent with
inline constexpr const char* Identifier = "Identifier";       // this install's id, made on the first score sent
inline constexpr const char* HiScore = "HiScore";             // the best score on this device
inline constexpr const char* Music = "Music";                 // 0: music on, 1: off
inline constexpr const char* SoundFX = "SoundFX";             // 0: sound effects on, 1: off
inline constexpr const char* PendingScores = "PendingScores"; // games a server has not taken yet, as JSON
inline constexpr const char* DailyStreak = "DailyStreak";     // daily games played on days in a row
inline constexpr const char* DailyBest = "DailyBest";         // the best score of a first daily game of a day
inline constexpr const char* DailyLast = "DailyLast";         // the last day a daily game was finished, YYYY-MM-DD
inline constexpr const char* TutorialPrefix = "Tutorial";     // followed by a tutorial step's name: seen
// Not a key: the file beside the preferences that holds the game in progress.
inline constexpr const char* SavedGameFile = "saved-game.json";
// A daily game in progress, kept apart so that playing the day's game never drops an ordinary one.
inline constexpr const char* SavedDailyFile = "saved-daily.json";

} // namespace zuno::PreferenceKeys
