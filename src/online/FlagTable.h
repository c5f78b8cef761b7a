#pragma once
#include <array>
#include <string_view>

namespace zuno {

// The cells of the flag atlas: 15 × 15 cells, filled row by row from the top-left with the
// country codes below in alphabetical order, leaving out three cells that no code selects.
// Shared by the game and the build step that draws the atlas, so the two always agree.
class FlagTable {
public:
    static constexpr int Columns = 15;
    static constexpr int Rows = 15;

    struct Cell {
        int column = -1;
        int row = 0;
    };

    static constexpr std::array<std::string_view, 222> Codes = {
        "ad", "ae", "af", "ag", "ai", "al", "am", "an", "ao", "ar", "as", "at", "au", "aw", "az", "ba", "bb", "bd",
        "be", "bf", "bg", "bh", "bi", "bj", "bm", "bn", "bo", "br", "bs", "bt", "bw", "by", "bz", "ca", "cd", "cf",
        "cg", "ch", "ci", "ck", "cl", "cm", "cn", "co", "cr", "cu", "cv", "cy", "cz", "de", "dj", "dk", "dm", "do",
        "dz", "ec", "ee", "eg", "eh", "er", "es", "et", "fi", "fj", "fm", "fo", "fr", "ga", "gb", "gd", "ge", "gg",
        "gh", "gi", "gl", "gm", "gn", "gp", "gq", "gr", "gt", "gu", "gw", "gy", "hk", "hn", "hr", "ht", "hu", "id",
        "ie", "il", "im", "in", "iq", "ir", "is", "it", "je", "jm", "jo", "jp", "ke", "kg", "kh", "ki", "km", "kn",
        "kp", "kr", "kw", "ky", "kz", "la", "lb", "lc", "li", "lk", "lr", "ls", "lt", "lu", "lv", "ly", "ma", "mc",
        "md", "me", "mg", "mh", "mk", "ml", "mm", "mn", "mo", "mq", "mr", "ms", "mt", "mu", "mv", "mw", "mx", "my",
        "mz", "na", "nc", "ne", "ng", "ni", "nl", "no", "np", "nr", "nz", "om", "pa", "pe", "pf", "pg", "ph", "pk",
        "pl", "pr", "ps", "pt", "pw", "py", "qa", "re", "ro", "rs", "ru", "rw", "sa", "sb", "sc", "sd", "se", "sg",
        "si", "sk", "sl", "sm", "sn", "so", "sr", "st", "sv", "sy", "sz", "tc", "td", "tg", "th", "tj", "tl", "tm",
        "tn", "to", "tr", "tt", "tv", "tw", "tz", "ua", "ug", "us", "uy", "uz", "va", "vc", "ve", "vg", "vi", "vn",
        "vu", "ws", "ye", "za", "zm", "zw",
    };

    // Cells that no code selects: column 11 of row 4, columns 3 and 10 of row 6.
    static constexpr bool IsSkipped(int column, int row) {
        return (row == 4 && column == 11) || (row == 6 && (column == 3 || column == 10));
    }

    // The cell of the code at `index` in Codes.
    static constexpr Cell CellOfIndex(int index) {
        int cell = 0;
        for (int placed = -1;; ++cell) {
            if (!IsSkipped(cell % Columns, cell / Columns) && ++placed == index) break;
        }
        return {cell % Columns, cell / Columns};
    }

    // The cell of `code` (matched exactly), or (-1, 0) for a code that is not listed.
    static constexpr Cell Find(std::string_view code) {
        int lo = 0, hi = static_cast<int>(Codes.size());
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (Codes[mid] < code)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < static_cast<int>(Codes.size()) && Codes[lo] == code) return CellOfIndex(lo);
        return {};
    }
};

static_assert(FlagTable::Find("ad").column == 0 && FlagTable::Find("ad").row == 0);
static_assert(FlagTable::Find("zw").column == 14 && FlagTable::Find("zw").row == 14);

} // namespace zuno
