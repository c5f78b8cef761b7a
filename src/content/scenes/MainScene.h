#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/TextAsset.h"
#include "play/TileBlock.h"

namespace zuno {

struct MainSceneOptions {
    // The word list the dictionary loads.
    std::shared_ptr<const TextAsset> wordList;
    // The shapes the hand deals; empty means the seven tetrominoes.
    std::vector<Prefab<TileBlock>> blockTemplates;
    // How many bubbles and sparkles drift behind the board; 0 builds the scene without them.
    int decorations = DefaultDecorations;

    static constexpr int DefaultDecorations = 9;

    // The mascot with its tutorials; while one of its messages is up the hand deals no block.
    bool mascot = false;
    // The number keys 1 to 7 try the mascot's moods (a development aid).
    bool mascotMoodKeys = false;
    // The "Menu" button back to the start menu and the options panel.
    bool menus = false;
    // Words never shown unprompted, though playable (optional).
    std::shared_ptr<const TextAsset> unshownWords = nullptr;
};

// Where the play scene puts things, for code that needs to aim at the board or the hand.
namespace MainSceneLayout {
// The centre of the top-left cell; Board::CellCentre(GridFirst, cell) gives the others.
inline constexpr Vector3 GridFirst{-6.5f, 4, 0};
inline constexpr Vector3 HandPosition{6, -1, 0};
} // namespace MainSceneLayout

// Builds the play scene "Main" into the current world: camera, background, board, hand, score
// display, game-over panel and the services of the scene.
void BuildMainScene(const MainSceneOptions& options);

// Registers "Main" with the scene manager, built with `options` on every load.
void RegisterMainScene(SceneManager& scenes, MainSceneOptions options);

} // namespace zuno
