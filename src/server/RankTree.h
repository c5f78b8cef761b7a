#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zuno::server {

// Ranks without counting rows one by one. The table rank_counts holds, for each game and for each
// byte of the score (level = its shift, 56 down to 0), how many rows share each score prefix up to that
// byte. A higher score first differs from x in exactly one byte, where it is larger while the bytes
// above are equal; so the rows above x are the sum, over the eight levels, of the counts of x's prefix's
// larger siblings: at most 8 x 255 small rows, whatever the number of players.
class RankTree {
public:
    static constexpr std::array<int, 8> levels = {56, 48, 40, 32, 24, 16, 8, 0};

    struct Range {
        int level;
        std::int64_t low;  // first prefix counted
        std::int64_t high; // last prefix counted; below low when nothing is
    };

    static std::array<Range, 8> RangesAbove(std::int64_t score) {
        std::array<Range, 8> ranges{};
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const int level = levels[i];
            const std::int64_t prefix = score >> level;
            const std::int64_t last = prefix | 0xff; // the last sibling under the same parent
            ranges[i] = prefix == last ? Range{level, 1, 0} : Range{level, prefix + 1, last};
        }
        return ranges;
    }

    // The statement that fills rank_counts from the scores when the table is empty: for rows stored
    // before the counts existed. It reads the same in SQLite and PostgreSQL.
    static std::string BackfillStatement() {
        std::string each;
        for (const int level : levels)
            each += (each.empty() ? "SELECT " + std::to_string(level) + " AS level"
                                  : " UNION ALL SELECT " + std::to_string(level));
        return "INSERT INTO rank_counts(game, level, prefix, n)\n"
               "  SELECT game, l.level, score >> l.level, count(*) FROM scores, (" +
               each +
               ") l\n"
               "  WHERE NOT EXISTS (SELECT 1 FROM rank_counts) GROUP BY game, l.level, score >> l.level;\n";
    }

    // One statement summing the eight ranges: parameter 1 is the game, then low and high per level,
    // written with the database's parameter mark (SQLite's ?N, PostgreSQL's $N). The text is built
    // from constants only; every value arrives as a parameter. (PostgreSQL runs the same sums in its
    // zuno_rank function, whose eight plans stay generic: planning them on every call costs more.)
    static std::string SumQuery(char mark = '?') {
        const std::string game = mark + std::string("1");
        std::string sql = "SELECT 0";
        int parameter = 2;
        for (const int level : levels) {
            const std::string low = mark + std::to_string(parameter++);
            const std::string high = mark + std::to_string(parameter++);
            sql += " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE game = " + game +
                   " AND level = " + std::to_string(level) + " AND prefix BETWEEN " + low + " AND " + high + ")";
        }
        return sql;
    }

    // The game's number of rows: the coarsest level's counts hold every row once.
    static std::string CountQuery(char mark = '?') {
        return "SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE game = " + (mark + std::string("1")) +
               " AND level = " + std::to_string(levels.front());
    }
};

} // namespace zuno::server
