#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "play/Board.h"
#include "play/Tile.h"
#include "play/TileBlock.h"

namespace zuno {

// Drawing layers of the play scene, back to front.
namespace SortLayers {
inline constexpr int Background = 0;
inline constexpr int Board = 1;
inline constexpr int PlacedTiles = 2;
inline constexpr int BlockInHand = 3;
inline constexpr int Effects = 4;
inline constexpr int Hud = 5;
} // namespace SortLayers

// One tile with its sprite, outline, letter and pulse, at `localPosition` under `parent` (the
// block's root, or none for a loose tile). A letter tile carries a 0.9 × 0.9 collider on the
// hand layer; a decoration carries none, so it never shows up at a lattice point.
Tile* MakeTile(Transform* parent, Vector3 localPosition, bool decoration = false);
// A letter tile drawn as part of a placed block: what a game taken up lays its board with.
Prefab<Tile> PlacedTileTemplate();

// A block template from its letter tile offsets (whole units from the origin, x right, y up; the
// origin lies on one of them, so the end check's candidates cover every placement) and its turns. The hand offset
// centres the block on the hand position in every turn; neighbouring tiles get a connector between them. Decoration
// offsets add picture tiles.
Prefab<TileBlock> MakeBlockTemplate(std::vector<Vector2> letterTiles, std::vector<float> angles,
                                    std::vector<Vector2> decorationTiles = {});

// The seven tetrominoes I, O, T, S, Z, J, L, each with its origin on a letter tile.
std::vector<Prefab<TileBlock>> MakeBlockTemplates();

} // namespace zuno
