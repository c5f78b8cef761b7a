#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/Blocks.h"
#include "content/scenes/MainScene.h"
#include "input/HoverChecker.h"
#include "mascot/Dude.h"
#include "platform/core/TextAsset.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "play/MascotCoach.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "play/TileBlock.h"
#include "play/Utf8.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {

// Shapes the fixtures deal, with their origin on the first tile and no turns.
inline Prefab<TileBlock> OneTile() { return MakeBlockTemplate({{0, 0}}, {0}); }
inline Prefab<TileBlock> BarOfThree() { return MakeBlockTemplate({{0, 0}, {1, 0}, {2, 0}}, {0}); }

// A mascot that has nothing to teach: it accepts no step and records what it was asked.
class RecordingDude : public Dude {
public:
    std::vector<Tutorial> requests;
    int reactions = 0;
    float lastX = 0;
    bool lastDown = false;
    bool lastVeryNice = false;
    // It has no rig to check: it only records.
    void Start() override {}
    void NiceAt(float x, bool down, bool veryNice) override {
        ++reactions;
        lastX = x;
        lastDown = down;
        lastVeryNice = veryNice;
    }
    void ShowTutorial(Tutorial tut) override { requests.push_back(tut); }
};

// The play scene "Main" with a small word list and chosen shapes, plus helpers that lay
// tiles on the board and play blocks through the pointer.
class PlayFixture {
public:
    explicit PlayFixture(const std::string& wordList, std::vector<Prefab<TileBlock>> shapes = {BarOfThree()},
                         std::uint64_t seed = 1)
        : world(seed) {
        BuildMainScene({TextAsset::FromString(wordList, "fixture"), std::move(shapes)});
        hand = world.scene().Find("Hand")->GetComponent<Hand>();
        score = hand->score.Get();
        coach = hand->gameObject().GetComponent<MascotCoach>();
        hand->onTurnScored = [this](const TurnRecord& r) { turns.push_back(r); };
        hand->onGameOver = [this] { ++gameOvers; };
    }

    // Plays with `mascot`: the hand waits on it and the coach speaks through it.
    void UseMascot(Dude* mascot) {
        hand->dude = Ref(mascot);
        coach->dude = Ref(mascot);
    }

    static Vector3 Cell(int column, int row) { return Board::CellCentre(MainSceneLayout::GridFirst, {column, row}); }

    // A tile already on the board at (column, row).
    Tile* PlaceLetter(int column, int row, const std::string& letter) {
        Tile* tile = MakeTile(nullptr, Cell(column, row));
        tile->gameObject().layer = PlayLayers::Placed;
        tile->SetLetter(letter);
        hand->LayTile({column, row}, tile);
        return tile;
    }
    // One tile per letter (UTF-8 character), left to right (or top to bottom), from (column, row).
    std::vector<Tile*> PlaceWord(int column, int row, const std::string& letters, bool down = false) {
        std::vector<Tile*> made;
        Utf8::ForEachCharacter(letters, [&](std::string_view letter) {
            const int step = static_cast<int>(made.size());
            made.push_back(PlaceLetter(down ? column : column + step, down ? row + step : row, std::string(letter)));
        });
        return made;
    }
    // Every cell taken except those listed.
    void FillBoardExcept(const std::vector<std::array<int, 2>>& free) {
        for (int r = 0; r < Board::Rows; ++r)
            for (int c = 0; c < Board::Columns; ++c) {
                bool keep = false;
                for (const auto& f : free) keep = keep || (f[0] == c && f[1] == r);
                if (!keep) PlaceLetter(c, r, "q");
            }
    }

    // Steps until a block other than `previous` rests in the hand, with its letters set.
    TileBlock* NextBlock(const std::string& letters, TileBlock* previous = nullptr) {
        for (int i = 0; i < 600 && (!hand->Current() || hand->Current() == previous); ++i) world.Step();
        TileBlock* block = hand->Current();
        if (!block) return nullptr;
        world.StepSeconds(0.25f); // the slide-in
        std::vector<std::string> dealt;
        Utf8::ForEachCharacter(letters, [&](std::string_view letter) { dealt.emplace_back(letter); });
        std::size_t i = 0;
        for (const Ref<Tile>& tile : block->tiles)
            if (!tile->isDecoration && i < dealt.size()) tile->SetLetter(dealt[i++]);
        return block;
    }

    // Presses the pointer on `block`'s first tile: the block is held from the next frame on.
    void Grab(TileBlock* block) {
        world.PointerToWorld(block->tiles.front()->transform().Position().xy());
        world.Step();
        world.Press();
        world.Step();
    }
    // Grabs `block` and moves the pointer so that its origin hovers over world point `origin`.
    void HoldOver(TileBlock* block, Vector3 origin) {
        Grab(block);
        world.PointerToWorld((origin - block->GrabOffset()).xy());
        world.Step();
    }
    // Plays `block` through the pointer so that its origin lands on (column, row).
    void DragTo(TileBlock* block, int column, int row) {
        HoldOver(block, Cell(column, row));
        world.Release();
        world.Step();
    }

    // Steps until the turn of the last drop has been scored.
    const TurnRecord* WaitForTurn() {
        const std::size_t before = turns.size();
        for (int i = 0; i < 120 && turns.size() == before; ++i) world.Step();
        return turns.size() > before ? &turns.back() : nullptr;
    }

    TestWorld world;
    Hand* hand = nullptr;
    Score* score = nullptr;
    MascotCoach* coach = nullptr;
    std::vector<TurnRecord> turns;
    int gameOvers = 0;
};

} // namespace zuno::testkit
