/*
 * Builds tiles and the seven block shapes in code. MakeTile is the shared base: the placed-tile
 * template wraps one tile in its own sorting group, while a block template puts several under one
 * root, centres them and joins neighbours with connector sprites. Templates hold functions, so
 * objects appear only when a template is run. Positions are in units of one tile, which the
 * connector search depends on.
 */
#include "content/scenes/Blocks.h"

#include <cmath>
#include <memory>

#include "content/scenes/Inks.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "presentation/Pulsater.h"

namespace zuno {

namespace {

// Dark ink on the light tile face.
constexpr Color Ink = PanelInk;
// Blocks in play draw above every placed block (whose order drops to 0).
constexpr int InPlayOrder = 10;

// Orders used within a tile or block, from back to front: connectors 0, face 1, focus outline 2,
// letter 3.
SpriteRenderer* AddSprite(GameObject* go, const char* name, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make(name, size);
    sprite->sortingLayer = SortLayers::BlockInHand;
    sprite->sortingOrder = order;
    return sprite;
}

} // namespace

// A decoration gets the same focus and letter children as a letter tile, but no collider, so
// physics queries cannot find it.
Tile* MakeTile(Transform* parent, Vector3 localPosition, bool decoration) {
    GameObject* go = CreateGameObject(decoration ? "Decoration" : "Tile", parent);
    go->transform().SetLocalPosition(localPosition);
    go->layer = PlayLayers::Hand;
    AddSprite(go, "tile", {1, 1}, 1);
    // Slightly smaller than the one-unit face, which leaves a gap of 0.1 between the colliders of
    // adjacent tiles.
    if (!decoration) go->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};

    auto* tile = go->AddComponent<Tile>();
    tile->isDecoration = decoration;

    GameObject* focus = CreateGameObject("Focus", &go->transform());
    SpriteRenderer* outline = AddSprite(focus, "tile_focus", {1.1f, 1.1f}, 2);
    // Invisible until something gives the outline a colour.
    outline->color = Color::Clear();
    tile->focus = Ref(outline);

    GameObject* letter = CreateGameObject("Letter", &go->transform());
    auto* text = letter->AddComponent<TextRenderer>();
    text->fontSize = 0.7f;
    text->bold = true;
    text->color = Ink;
    text->sortingLayer = SortLayers::BlockInHand;
    text->sortingOrder = 3;
    tile->letterText = Ref(text);
    tile->letterPulsater = Ref(letter->AddComponent<Pulsater>());
    return tile;
}

// Has no parent, so the tile needs a sorting group of its own; order 0 keeps it below blocks in
// play, which use 10.
Prefab<Tile> PlacedTileTemplate() {
    return Prefab<Tile>{[]() -> Tile* {
        Tile* tile = MakeTile(nullptr, {0, 0, 0});
        auto* group = tile->gameObject().AddComponent<SortingGroup>();
        group->sortingLayer = SortLayers::BlockInHand;
        group->sortingOrder = 0;
        return tile;
    }};
}

Prefab<TileBlock> MakeBlockTemplate(std::vector<Vector2> letterTiles, std::vector<float> angles,
                                    std::vector<Vector2> decorationTiles) {
    // The lists are captured by value because the function runs after this call has returned.
    return Prefab<TileBlock>{[letterTiles, angles, decorationTiles]() -> TileBlock* {
        GameObject* root = CreateGameObject("Block");
        auto* group = root->AddComponent<SortingGroup>();
        group->sortingLayer = SortLayers::BlockInHand;
        group->sortingOrder = InPlayOrder;
        auto* block = root->AddComponent<TileBlock>();
        // The tiles are on the Hand layer, which neither mask includes, so a block looks for the
        // board and for placed tiles rather than for its own.
        block->gridMask = LayerBit(PlayLayers::Board);
        block->hitMask = LayerBit(PlayLayers::Placed);
        block->sortingGroup = Ref(group);
        block->angles = angles;

        // Letter tiles come first, and the loop below relies on it: an index at or past their
        // count marks a decoration.
        std::vector<Vector2> all = letterTiles;
        all.insert(all.end(), decorationTiles.begin(), decorationTiles.end());
        Vector2 centre{0, 0};
        for (Vector2 at : all) centre = centre + at;
        // The average over letters and decorations alike; the check avoids dividing by zero. For
        // the T shape the sum is (0, -1), the centre (0, -0.25) and the hand offset (0, 0.25).
        if (!all.empty()) centre = centre / static_cast<float>(all.size());
        // Turned with the block in Setup, so the block stays centred in the hand at every angle.
        block->handOffset = Vector3(-centre);

        std::vector<Tile*> made;
        for (std::size_t i = 0; i < all.size(); ++i) {
            Tile* tile = MakeTile(&root->transform(), Vector3(all[i]), i >= letterTiles.size());
            block->tiles.emplace_back(tile);
            made.push_back(tile);
        }
        // Visits each pair once, since b starts after a.
        for (std::size_t a = 0; a < all.size(); ++a)
            for (std::size_t b = a + 1; b < all.size(); ++b) {
                const Vector2 gap = all[b] - all[a];
                if (std::fabs(gap.Length() - 1) > 1e-4f) continue;
                // A child of the block, not of a tile: tiles turn back against the block.
                GameObject* piece = CreateGameObject("Connector", &root->transform());
                piece->transform().SetLocalPosition(Vector3((all[a] + all[b]) * 0.5f));
                // The sprite lies along x, so a vertical pair needs a quarter turn.
                if (std::fabs(gap.y) > 0.5f) piece->transform().RotateZ(90);
                AddSprite(piece, "connector", {0.4f, 0.5f}, 0);
                // Both tiles list the same piece, so it can be reached from either end and must
                // not be treated as belonging to one alone.
                made[a]->connectors.emplace_back(piece);
                made[b]->connectors.emplace_back(piece);
            }
        return block;
    }};
}

// The number of angles follows each shape's symmetry: O looks the same after a quarter turn, I, S
// and Z after a half turn, while T, J and L differ at all four.
std::vector<Prefab<TileBlock>> MakeBlockTemplates() {
    const std::vector<float> twoWays{0, 90};
    const std::vector<float> fourWays{0, 90, 180, 270};
    return {
        MakeBlockTemplate({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, twoWays),     // I
        MakeBlockTemplate({{0, 0}, {1, 0}, {0, -1}, {1, -1}}, {0}),       // O
        MakeBlockTemplate({{-1, 0}, {0, 0}, {1, 0}, {0, -1}}, fourWays),  // T
        MakeBlockTemplate({{0, 0}, {1, 0}, {-1, -1}, {0, -1}}, twoWays),  // S
        MakeBlockTemplate({{-1, 0}, {0, 0}, {0, -1}, {1, -1}}, twoWays),  // Z
        MakeBlockTemplate({{0, 1}, {0, 0}, {-1, -1}, {0, -1}}, fourWays), // J
        MakeBlockTemplate({{0, 1}, {0, 0}, {0, -1}, {1, -1}}, fourWays),  // L
    };
}

} // namespace zuno
