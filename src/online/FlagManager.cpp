#include "online/FlagManager.h"

#include "online/FlagTable.h"
#include "platform/core/Engine.h"

namespace zuno {

namespace {
// The vectors' equality test: squared distance below 1e-10.
bool SamePoint(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < 1e-10f;
}
} // namespace

void FlagManager::Awake() {
    if (!ClaimInstance(this)) return;
}

void FlagManager::HideAllFlags() {
    for (auto& flag : flags)
        if (RawImage* image = flag.Get()) image->enabled = false;
}

void FlagManager::SetPositionFlag(int pos, const std::string& country) {
    const Vector2 cell = GetFlagCoordinates(country);
    if (pos < 0 || pos >= static_cast<int>(flags.size())) return;
    if (SamePoint(cell, {-1, 0})) return;
    RawImage* image = flags[static_cast<std::size_t>(pos)].Get();
    if (!image) return;
    Rect uv = image->uvRect;
    uv.x = cell.x / FlagTable::Columns;
    // Rows count from the top of the atlas, UV from its bottom edge.
    uv.y = 1 - (cell.y + 1) / FlagTable::Rows;
    image->uvRect = uv;
    image->enabled = true;
}

Vector2 FlagManager::GetFlagCoordinates(const std::string& country) {
    const FlagTable::Cell cell = FlagTable::Find(country);
    return {static_cast<float>(cell.column), static_cast<float>(cell.row)};
}

} // namespace zuno
