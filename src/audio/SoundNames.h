#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace zuno {

// The game's sounds by name. The value is the sound index: the position in the audio manager's
// clip list, which the sound set fills in this order.
enum class Sound : int {
    Chirp = 0,   // the mascot's reactions to a word are drawn from Chirp..OohUp
    OohDown = 1, // also: the hold-Escape panel shows or hides
    Bip = 2,     // also: the sound slider moved
    OohUp = 3,
    Key1 = 4, // the key sounds, drawn from Key1..Key4: a block grabbed or dropped, a tile marked
    Key2 = 5, // or exploding, a button clicked
    Key3 = 6,
    Key4 = 7,
    Burst = 8,     // a tile explodes
    WhooshLow = 9, // the low half of the swoosh pair; also a tile explodes
    Ting = 10,     // a tile is marked or explodes, a button is clicked
    GameOver = 11,
    Babble01 = 12, // the mascot's voice is drawn from Babble01..Babble16
    Babble02 = 13,
    Babble03 = 14,
    Babble04 = 15,
    Babble05 = 16, // also: the options panel opens or closes
    Babble06 = 17,
    Babble07 = 18,
    Babble08 = 19,
    Babble09 = 20,
    Babble10 = 21,
    Babble11 = 22,
    Babble12 = 23,
    Babble13 = 24,
    Babble14 = 25, // also: the hold-Escape panel shows or hides
    Babble15 = 26,
    Babble16 = 27,
    Cheer = 28,  // the mascot's reaction to a very nice word
    Swoosh = 29, // the high half of the swoosh pair

    // The same clips under the names of the panels that use them.
    OptionsPanel = Babble05,
    SliderTick = Bip,
    EscapePanel = Babble14,
    EscapePanelEcho = OohDown,
};

inline constexpr int SoundCount = 30;

constexpr int SoundIndex(Sound sound) { return static_cast<int>(sound); }

// A run of sound indices, both ends included, that a caller draws one from.
struct SoundRange {
    Sound first;
    Sound last;
};

inline constexpr SoundRange KeySounds{Sound::Key1, Sound::Key4};
inline constexpr SoundRange ReactionSounds{Sound::Chirp, Sound::OohUp};
inline constexpr SoundRange BabbleSounds{Sound::Babble01, Sound::Babble16};

// The swoosh pair: a block slides into the hand, the mascot or a bubble comes and goes, the
// scene-change panels close or open. Both halves play together at these volumes.
inline constexpr float SwooshVolume = 1.804f;
inline constexpr float WhooshLowVolume = 1.094f;

// Each sound's name outside the game (its clip, its exported file), by sound index.
inline constexpr std::array<std::string_view, SoundCount> SoundNames{
    "chirp",     "ooh_down",   "bip",       "ooh_up",    "key_1",     "key_2",     "key_3",     "key_4",
    "burst",     "whoosh_low", "ting",      "game_over", "babble_01", "babble_02", "babble_03", "babble_04",
    "babble_05", "babble_06",  "babble_07", "babble_08", "babble_09", "babble_10", "babble_11", "babble_12",
    "babble_13", "babble_14",  "babble_15", "babble_16", "cheer",     "swoosh",
};

constexpr std::string_view SoundName(Sound sound) { return SoundNames[static_cast<std::size_t>(sound)]; }

} // namespace zuno
