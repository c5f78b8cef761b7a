#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Submissions worked out by hand, outside the game's code, from the rule as written: the name's
// length in UTF-16 code units, check = (score mod 1 000 003 + level × length × 7 919) mod
// 2 147 483 629, and each field percent-encoded on its own (only letters, digits and "-._~" stay)
// with literal commas between. The numbers were done once in a Python shell (len(name.encode(
// "utf-16-le")) // 2 for the length, urllib.parse.quote(field, safe="") for the encoding) and
// checked on paper; for "Zoë": 1 234 567 mod 1 000 003 = 234 564, 100 000 × 3 × 7 919 =
// 2 375 700 000, their sum 2 375 934 564 less 2 147 483 629 is 228 450 935.
// Every row is sent with the player identifier "3f2a-id" and the game "zuno"; the rank request
// with the device identifier "device-1".
namespace zuno::known {

struct KnownCheck {
    const char* label;
    std::string name;
    std::int64_t score;
    std::int64_t level;
    std::int64_t utf16Units; // bytes and code points differ from this for the ë and the emoji
    std::int64_t check;
    std::string encodedName;
    std::string recordLine; // as it follows "str=" in the submission's query
    std::string rankTarget;
};

// Failures name the row rather than dump its bytes.
inline void PrintTo(const KnownCheck& row, std::ostream* out) { *out << row.label; }

inline const std::string Pid = "3f2a-id";
inline const std::string Game = "zuno";
inline const std::string DevicePid = "device-1";

inline const std::vector<KnownCheck>& KnownChecks() {
    static const std::vector<KnownCheck> rows = {
        // 8 units, 8 bytes: 234 564 + 6 335 200 000 = 6 335 434 564, less twice the modulus.
        {"Ascii", "Zuno Fan", 1234567, 100000, 8, 2040467306, "Zuno%20Fan",
         "Zuno%20Fan,3f2a-id,100000,1234567,2040467306,zuno",
         "/leaderboards/get-rank.php?score=1234567&name=Zuno%20Fan&pid=device-1&game=zuno"},
        // U+00EB: 3 units, 4 bytes.
        {"EDiaeresis", "Zo\u00eb", 1234567, 100000, 3, 228450935, "Zo%C3%AB",
         "Zo%C3%AB,3f2a-id,100000,1234567,228450935,zuno",
         "/leaderboards/get-rank.php?score=1234567&name=Zo%C3%AB&pid=device-1&game=zuno"},
        // U+1F600 is a surrogate pair: 4 units, 3 code points, 6 bytes.
        {"Emoji", "Bo\U0001F600", 1234567, 100000, 4, 1020350935, "Bo%F0%9F%98%80",
         "Bo%F0%9F%98%80,3f2a-id,100000,1234567,1020350935,zuno",
         "/leaderboards/get-rank.php?score=1234567&name=Bo%F0%9F%98%80&pid=device-1&game=zuno"},
        // No length, so only the score's remainder is left.
        {"Empty", "", 1234567, 100000, 0, 234564, "", ",3f2a-id,100000,1234567,234564,zuno",
         "/leaderboards/get-rank.php?score=1234567&name=&pid=device-1&game=zuno"},
        // The longest name at the largest score and level: 2 147 483 647 × 24 × 7 919 needs 64 bits.
        {"TwentyFourCharacters", "ABCDEFGHIJKLMNOPQRSTUVWX", 2147483647, 2147483647, 24, 3898214,
         "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX,3f2a-id,2147483647,2147483647,3898214,zuno",
         "/leaderboards/get-rank.php?score=2147483647&name=ABCDEFGHIJKLMNOPQRSTUVWX&pid=device-1&game=zuno"},
    };
    return rows;
}

} // namespace zuno::known
