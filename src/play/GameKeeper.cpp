/*
 * Writes the game to the profile when a block is dealt and plays it on at the next start.
 * Hand::Start calls GameStarted before the first deal, so Hand::Resume can still lay the board and
 * set the block which that deal brings. Exploded words gather in formed, and the next BlockDealt
 * stores them with the board, score and random streams. The daily flag passed to Load, FileOf and
 * Erase tells a daily save from an ordinary one.
 */
#include "play/GameKeeper.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/Preferences.h"
#include "platform/store/ProfileFiles.h"
#include "play/DailyCard.h"
#include "play/DailyGame.h"
#include "play/Hand.h"
#include "play/SavedGame.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "play/TileBlock.h"
#include "play/WordDictionary.h"
#include "presentation/PreferenceKeys.h"

namespace zuno {

SavedGame GameKeeper::Capture() const {
    SavedGame game;
    game.formed = formed;
    const Hand& hand = *this->hand;
    const BoardGrid& board = hand.BoardState();
    for (int r = 0; r < Board::Rows; ++r) {
        std::vector<std::string>& row = game.board.emplace_back();
        for (int c = 0; c < Board::Columns; ++c) {
            const Cell cell{c, r};
            // A cell neither lettered nor free gets the Blocked mark, so that Hand::Resume still
            // lays a tile there, one with an empty letter.
            row.push_back(board.HasLetter(cell) || board.IsFree(cell) ? board.LetterAt(cell) : SavedGame::Blocked);
        }
    }
    game.block.shape = hand.CurrentShape();
    if (const TileBlock* block = hand.Current()) {
        game.block.angle = block->Angle();
        for (const Ref<Tile>& ref : block->tiles)
            if (const Tile* tile = ref.Get(); tile && !tile->isDecoration)
                game.block.letters.push_back(tile->GetLetter());
    }
    if (const Score* score = hand.score.Get()) {
        game.score = score->Total();
        game.multiplier = score->Multiplier();
        game.bestMultiplier = score->BestMultiplier();
        game.moves = score->Moves();
        if (score->daily) game.daily = score->daily->date;
    }
    // -1 stands for no stored high score, which keeps it apart from a stored 0.
    game.best = Preferences::HasKey(PreferenceKeys::HiScore) ? Preferences::GetInt(PreferenceKeys::HiScore) : -1;
    if (const WordDictionary* dict = hand.dict.Get()) {
        game.letterPool.assign(dict->LetterPool().begin(), dict->LetterPool().end());
        game.wordList = dict->Fingerprint();
    }
    // The deal has drawn its shape by now; a resumed spawn takes the saved shape without drawing
    // it again.
    game.rulesStream = Random::Shared().State();
    game.cosmeticStream = Random::Cosmetic().State();
    game.seed = Random::Shared().LastSeed();
    return game;
}

void GameKeeper::GameStarted() {
    Hand* h = hand.Get();
    if (!h || !ProfileFiles::Enabled() || !h->dict) return;
    // A daily game plays on only as the same day's game; one of another day is over.
    const std::optional<DailyGame> daily = h->score ? h->score->daily : std::nullopt;
    std::optional<SavedGame> game = SavedGame::Load(h->dict->Fingerprint(), daily.has_value());
    if (game && daily && game->daily != daily->date) {
        SavedGame::Erase(true);
        game.reset();
    }
    if (!game) return;
    if (h->Resume(*game)) {
        resumed = true;
        formed = game->formed;
        // The card starts from the words already formed, so its shared count covers the whole
        // game.
        if (DailyCard* card = h->gameObject().GetComponent<DailyCard>()) card->TakeUp(static_cast<int>(formed.size()));
        return;
    }
    // This happens before the first deal, whose BlockDealt then stores the new game.
    const std::string aside = ProfileFiles::SetAside(SavedGame::FileOf(daily.has_value())).string();
    Log::Write("Saved game does not fit this board (a shape or cell it lacks); moved it to '" + aside +
               "' and started a new game.");
}

void GameKeeper::BlockDealt() {
    if (const Hand* h = hand.Get(); h && ProfileFiles::Enabled() && !h->IsGameOver()) SavedGame::Store(Capture());
}

void GameKeeper::WordsExploded(const std::vector<std::string>& words, Vector3) {
    formed.insert(formed.end(), words.begin(), words.end());
}

void GameKeeper::GameEnded() {
    const Hand* h = hand.Get();
    // Without a hand or score the flag is false, and the ordinary save is the one erased.
    SavedGame::Erase(h && h->score && h->score->daily);
}

} // namespace zuno
