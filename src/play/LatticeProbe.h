#pragma once
#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"
#include "play/Board.h"

namespace zuno {

// What lies at the lattice point `p`, asked of 2D physics with the small circle of the lattice
// queries: a board cell on `boardMask`, a placed tile on `placedMask`. The end check and the drop
// test ask the same question, so a block the end check finds room for is a block the player can
// drop there.
PointState ProbeLatticePoint(Vector2 p, LayerMask boardMask, LayerMask placedMask);

} // namespace zuno
