// End-of-game detection of the play driver: after every spawn the block in the hand is tried,
// in the orientation it was given, at every board cell, one cell per frame. When it fits
// nowhere the game ends.
#include "audio/AudioManager.h"
#include "audio/PlaySound.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "presentation/Appearer.h"

namespace zuno {

void Hand::DoEndCheck() {
    if (endCheck) StopRoutine(endCheck);
    endCheck = {};
    if (current) endCheck = StartRoutine(CheckForEnd(current));
}

void Hand::OnBlockPlaced(TileBlock* block) {
    if (!block) return;
    // The letter tiles take the cells they snap to.
    const std::vector<TileBlock::Landing> landings = block->Landings();
    const Vector3 first = gridFirst->Position();
    std::size_t i = 0;
    for (const Ref<Tile>& ref : block->tiles) {
        Tile* tile = ref.Get();
        if (!tile || tile->isDecoration || i >= landings.size()) continue;
        LayTile(Board::CellAt(first, landings[i++].point), tile);
    }
    if (block != current.Get()) return;
    CancelInvoke("DoEndCheck");
    if (endCheck) StopRoutine(endCheck);
    endCheck = {};
    if (gameOverStep) StopRoutine(gameOverStep);
    gameOverStep = {};
}

// One candidate origin per frame in reading order, and one more frame after each row. The
// block's shape is measured once; the board is read afresh at every candidate.
Routine Hand::CheckForEnd(Ref<TileBlock> block) {
    std::vector<Cell> points;
    if (const TileBlock* b = block.Get()) points = b->LetterOffsets();
    for (int y = 0; y < Board::Rows; ++y) {
        for (int x = 0; x < Board::Columns; ++x) {
            if (Board::Fits(board, points, {x, y})) co_return;
            co_await NextFrame();
        }
        co_await NextFrame();
    }
    gameOverStep = WaitAndDo(0.7f, [this] { GameOverStep(); });
}

void Hand::GameOverStep() {
    gameIsOver = true;
    score->UploadScore();
    PlaySound(Sound::GameOver, Vector3::Zero(), 0.5f);
    gameOver->Show();
    TellListeners([](PlayListener& l) { l.GameEnded(); });
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->targetPitch = 0.8f;
    if (onGameOver) onGameOver();
}

} // namespace zuno
