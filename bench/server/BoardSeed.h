#pragma once
#include "server/ScoreStore.h"

#include <string>

namespace zuno::server::load {

// A board of many players written straight into the store, so the load meets a full board.
class BoardSeed {
public:
    // Players "seed-0" .. "seed-(rows-1)" with random scores below 1,000,000, from four writers.
    static void Fill(ScoreStore& store, int rows);
    // A long-running PostgreSQL has vacuumed its tables; measure that state, not the one straight
    // after a bulk fill. Does nothing for SQLite.
    static void Vacuum(const std::string& url);
};

} // namespace zuno::server::load
