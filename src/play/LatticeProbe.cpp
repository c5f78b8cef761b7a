#include "play/LatticeProbe.h"

namespace zuno {

PointState ProbeLatticePoint(Vector2 p, LayerMask boardMask, LayerMask placedMask) {
    if (!Physics2D::OverlapCircle(p, Board::LatticeRadius, boardMask)) return PointState::OffBoard;
    if (Physics2D::OverlapCircle(p, Board::LatticeRadius, placedMask)) return PointState::Taken;
    return PointState::Free;
}

} // namespace zuno
