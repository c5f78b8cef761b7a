// End-of-game detection of the play driver: after every spawn the block in the hand is tried,
// in the orientation it was given, at every board cell, one cell per frame. When it fits
// nowhere the game ends.
#include "audio/AudioManager.h"
#include "audio/PlaySound.h"
#include "online/AnalyticsManager.h"
#include "platform/core/Time.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "presentation/Appearer.h"

namespace zuno {

namespace {

constexpr int Columns = 10;
constexpr int Rows = 8;

} // namespace

void Hand::DoEndCheck() {
    if (endCheck) StopRoutine(endCheck);
    endCheck = {};
    if (current) endCheck = StartRoutine(CheckForEnd(current));
}

void Hand::OnBlockPlaced(TileBlock* block) {
    if (block != current.Get()) return;
    CancelInvoke("DoEndCheck");
    if (endCheck) StopRoutine(endCheck);
    endCheck = {};
    if (gameOverStep) StopRoutine(gameOverStep);
    gameOverStep = {};
}

// One candidate origin per frame in reading order, and one more frame after each row.
Routine Hand::CheckForEnd(Ref<TileBlock> block) {
    std::vector<Vector3> points;
    if (TileBlock* b = block.Get()) {
        const Vector3 blockPos = b->transform().Position();
        for (const Ref<Tile>& ref : b->tiles)
            if (Tile* tile = ref.Get(); tile && !tile->isDecoration)
                points.push_back(tile->transform().Position() - blockPos);
    }
    const Vector3 origin = gridFirst ? gridFirst->Position() : Vector3{};

    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            const Vector3 p = origin + Vector3{static_cast<float>(x), static_cast<float>(-y), 0};
            bool fits = true;
            for (const Vector3& point : points)
                if (!PointIsOk(point + p)) {
                    fits = false;
                    break;
                }
            if (fits) co_return;
            co_await NextFrame();
        }
        co_await NextFrame();
    }
    gameOverStep = WaitAndDo(0.7f, [this] { GameOverStep(); });
}

// A board cell is there and no placed tile is.
bool Hand::PointIsOk(Vector3 p) const {
    return Physics2D::OverlapCircle(p.xy(), 0.1f, gridMask) && !Physics2D::OverlapCircle(p.xy(), 0.1f, blockMask);
}

const char* Hand::GameRating(float seconds) {
    if (seconds < 120) return "Hard";
    if (seconds < 300) return "Medium";
    return "Easy";
}

void Hand::GameOverStep() {
    gameIsOver = true;
    if (Score* keeper = score.Get()) keeper->UploadScore();
    PlaySound(Sound::GameOver, Vector3::Zero(), 0.5f);
    if (Appearer* panel = gameOver.Get()) panel->Show();
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->LogEvent(GameRating(Time::GameTime() - analytics->startSession));
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->targetPitch = 0.8f;
    if (onGameOver) onGameOver();
}

} // namespace zuno
