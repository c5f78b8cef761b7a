#pragma once
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"
#include "play/Board.h"

namespace zuno {

// What lies at the lattice point `p`, asked of 2D physics with the small circle of the lattice
// queries: a board cell on `boardMask`, a placed tile on `placedMask`. The drop test asks it; the
// rest of the game reads the play driver's board.
PointState ProbeLatticePoint(Vector2 p, LayerMask boardMask, LayerMask placedMask);

} // namespace zuno
