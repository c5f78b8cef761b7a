#include "play/Score.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "online/ScoreManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"
#include "presentation/Appearer.h"
#include "presentation/PreferenceKeys.h"
#include "presentation/Pulsater.h"
#include "presentation/ScoreString.h"

namespace zuno {

// The texts, pop-up and pulses are only looks, so a score may go without them.
void Score::Start() { RequireFields({{"scoreManager", scoreManager}}); }

int Score::Add(int amount) {
    ++moves;
    if (amount == 0) {
        AddMulti();
        return 0;
    }
    const int points = Points(amount, multiplier);
    bestMultiplier = std::max(bestMultiplier, multiplier);
    if (TextRenderer* text = addition.Get()) text->text = "+" + std::to_string(points);
    if (Appearer* popup = additionAppearer.Get()) popup->Show();
    WaitAndDo(2, [this, points] {
        score += points;
        if (Pulsater* pulse = pulsater.Get()) pulse->Pulsate();
        if (Appearer* popup = additionAppearer.Get()) popup->Hide();
        ClearMulti();
    });
    return points;
}

void Score::Restore(int restoredScore, int restoredMultiplier, int restoredMoves, int restoredBestMultiplier) {
    score = restoredScore;
    multiplier = restoredMultiplier;
    moves = restoredMoves;
    bestMultiplier = restoredBestMultiplier;
    if (TextRenderer* text = multi.Get()) text->text = "x" + std::to_string(multiplier);
}

int Score::Points(int tiles, int multiplier) {
    const float square = static_cast<float>(tiles) * static_cast<float>(tiles);
    return multiplier * static_cast<int>(square);
}

void Score::AddMulti() {
    ++multiplier;
    UpdateMulti();
}

void Score::ClearMulti() {
    multiplier = 1;
    UpdateMulti();
}

void Score::UpdateMulti() {
    if (Pulsater* pulse = multiPulsater.Get()) pulse->Pulsate();
    if (TextRenderer* text = multi.Get()) text->text = "x" + std::to_string(multiplier);
}

// The shown score closes a large gap at twice the gap per second and counts the last ten
// points at twenty per second.
void Score::Update() {
    const float gap = static_cast<float>(score) - shownScore;
    const float step = Time::DeltaTime() * std::max(gap, 10.0f) * 2;
    shownScore = Mathf::MoveTowards(shownScore, static_cast<float>(score), step);
    if (TextRenderer* text = display.Get()) text->text = ScoreString(shownScore);
}

void Score::Resume(int savedScore, int savedMultiplier, int savedMoves, int savedBestMultiplier) {
    Restore(savedScore, savedMultiplier, savedMoves, savedBestMultiplier);
    shownScore = static_cast<float>(savedScore);
    if (TextRenderer* text = display.Get()) text->text = ScoreString(shownScore);
}

bool Score::IsBest() const {
    if (!Preferences::HasKey(PreferenceKeys::HiScore)) return false;
    return Preferences::GetInt(PreferenceKeys::HiScore) < score;
}

void Score::UploadScore() {
    if (IsBest() || !Preferences::HasKey(PreferenceKeys::HiScore)) {
        Log::Write("New hi score, " + std::to_string(score));
        Preferences::SetInt(PreferenceKeys::HiScore, score);
    }
    std::string board;
    if (daily) {
        if (!Daily::RecordFirst(*daily, score)) return; // practice: the day's board has its first game
        board = Daily::GameName(scoreManager->gameName, daily->date);
    }
    GenerateIdIfNeeded();
    scoreManager->SubmitScore(Preferences::GetString(PreferenceKeys::PlayerName), score, moves,
                              Preferences::GetString(PreferenceKeys::Identifier), board);
}

void Score::GenerateIdIfNeeded() {
    if (!Preferences::HasKey(PreferenceKeys::Identifier)) Preferences::SetString(PreferenceKeys::Identifier, NewGuid());
}

} // namespace zuno
