#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "play/PlayListener.h"
#include "play/SavedGame.h"
#include "play/TileBlock.h"

namespace zuno {

class Appearer;
class Dude;
class Score;
class Tile;
class WordDefiner;
class WordDictionary;

// What one placement did, for observers such as the autoplay bot and the trace.
struct TurnRecord {
    std::vector<std::string> letters;      // the placed block's letters, in tile order
    std::vector<std::array<int, 2>> cells; // [column, row] of each letter tile after the snap
    std::vector<std::string> words;        // in the order found
    int points = 0;                        // as returned by Score::Add
    int multiplier = 1;                    // the multiplier those points used
    int score = 0;                         // the score once the points are added
};

// The play driver, on the object whose position is the hand. It spawns one block at a time,
// and after each drop waits for the line scans, explodes and scores the words, tells its
// listeners and spawns the next block, waiting while the mascot has a tutorial message up; after
// each spawn the end check decides whether the block fits anywhere. It owns the board: the letters
// of the placed tiles, set when a block lands and when words explode, and the tile on each cell.
// Physics answers only where the pointer and a dragged block are. What the mascot says and what
// is reported about a game belong to the listeners (MascotCoach, GameAnalytics).
// Hand.cpp holds the turn cycle, HandWords.cpp the word detection, HandEnd.cpp the end check.
class Hand : public Component {
public:
    // The block shapes a spawn picks from, uniformly.
    std::vector<Prefab<TileBlock>> blockTemplates;
    Ref<WordDictionary> dict;
    // The placed-tile layer.
    LayerMask blockMask = 0;
    // The board layer.
    LayerMask gridMask = 0;
    Ref<Score> score;
    // Outline of a block that may be dropped, and letter colour of exploding tiles.
    Color green{0.3f, 0.85f, 0.4f, 1};
    // Outline of a block that may not be dropped.
    Color red{0.95f, 0.3f, 0.3f, 1};
    // The top-left board cell; Board::CellCentre(gridFirst position, cell) gives the others.
    Ref<Transform> gridFirst;
    Ref<Appearer> gameOver;
    Ref<WordDefiner> definer;
    // False makes a display-only hand: no slide-in, no spawn sounds, no end check.
    bool canAct = true;
    // The mascot; while it has a tutorial step pending the hand deals no block.
    Ref<Dude> dude;
    // Told of the game's start, each turn's words and end, and the game over, in list order.
    std::vector<Ref<PlayListener>> listeners;
    // A placed letter tile (optional): what a game played on lays its board with.
    Prefab<Tile> tileTemplate;

    // Observers that change nothing: called in WaitForAll right after Score::Add, and in the
    // game-over step.
    std::function<void(const TurnRecord&)> onTurnScored;
    std::function<void()> onGameOver;

    void Start() override;

    void Spawn();
    void StartWait();
    void ToScene(const std::string& scene);
    // Told by a block whose drop was accepted, so that no end check judges the board that now
    // holds the block itself.
    void OnBlockPlaced(TileBlock* block);

    void ClearCheckMemory();
    // Reads the row and the column through `tile`, a tile on the board, unless this placement
    // read them already.
    void Check(Tile* tile);

    // What the board holds now.
    const BoardGrid& BoardState() const { return board; }
    // Puts `tile` on the board at `cell` with its letter: a landing block's tiles, or a board set
    // up before play.
    void LayTile(Cell cell, Tile* tile);
    // The cell `tile` lies on, if it is on the board.
    std::optional<Cell> CellOf(const Tile* tile) const;

    // Takes up a saved game, before the first block is dealt: lays its board, restores the score,
    // the letter pool and both random streams, and makes the first spawn deal its block. False,
    // changing nothing, when the game does not fit this scene (a shape or cell it lacks).
    bool Resume(const SavedGame& game);
    // The template index of the block spawned last.
    int CurrentShape() const { return currentShape; }

    // True once the game-over step has run.
    bool IsGameOver() const { return gameIsOver; }

    // The block spawned last; it stays here after it is placed, until the next spawn.
    TileBlock* Current() const { return current.Get(); }
    // Line scans still running.
    int Checks() const { return checks; }
    // Tiles of every word found for the current placement; a crossing tile appears twice.
    const std::vector<Ref<Tile>>& Marked() const { return marked; }
    // The words found for the current placement, in the order found.
    const std::vector<std::string>& Words() const { return words; }
    // The end check started last, if any (it may have ended since).
    RoutineHandle EndCheck() const { return endCheck; }

private:
    Routine WaitForAll();
    void AfterTurn(bool hadWords, int addition);
    // Spawns now, or once the mascot's pending tutorial message has been closed.
    void SpawnWhenMascotIsDone();
    Routine WaitForMascot();
    template <class Call>
    void TellListeners(Call call) {
        // A copy, so that a listener that changes the list does not upset the walk.
        const std::vector<Ref<PlayListener>> told = listeners;
        for (const Ref<PlayListener>& ref : told)
            if (PlayListener* listener = ref.Get()) call(*listener);
    }

    Routine CheckTrack(LineScan scan, std::vector<Ref<Tile>> wordTiles);
    void Explode(const Tile* tile);

    void DoEndCheck();
    Routine CheckForEnd(Ref<TileBlock> block);
    void GameOverStep();

    BoardGrid board;
    // The tile on each cell, row by row; empty where the board holds no tile.
    std::array<Ref<Tile>, BoardGrid::Columns * BoardGrid::Rows> tilesAt;
    // The rows and columns already read for the current placement.
    ScanMemory scanMemory;
    std::vector<Ref<Tile>> marked;
    int checks = 0;
    RoutineHandle endCheck;
    Ref<TileBlock> current;
    int currentShape = 0;
    // The block a game played on deals first, in place of a draw.
    std::optional<SavedBlock> resumedBlock;
    std::vector<std::string> words;
    RoutineHandle gameOverStep;
    bool gameIsOver = false;
};

// The play driver of a loaded scene, or nullptr when the scene has none.
Hand* FindPlayDriver(const Scene& scene);

} // namespace zuno
