#include "play/Hand.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/AudioManager.h"
#include "audio/PlaySound.h"
#include "mascot/Dude.h"
#include "online/WordDefiner.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "play/Board.h"
#include "play/Score.h"
#include "play/Tile.h"
#include "play/WordDictionary.h"
#include "presentation/Appearer.h"
#include "presentation/Tweener.h"
#include "sceneflow/SceneChanger.h"

namespace zuno {

namespace {

// How long a phone buzzes when words explode.
constexpr int WordBuzzMs = 40;

} // namespace

void Hand::Start() {
    // The mascot and the definition panel are optional: a scene may have neither.
    if (!RequireFields({{"blockTemplates", blockTemplates},
                        {"dict", dict},
                        {"score", score},
                        {"gridFirst", gridFirst},
                        {"gameOver", gameOver}}))
        return;
    words.clear();
    marked.clear();
    ClearCheckMemory();
    TellListeners([](PlayListener& l) { l.GameStarted(); });
    // Without a mascot nobody holds the first block back for an introduction.
    WaitAndDo(dude ? 1.0f : 0.0f, [this] { SpawnWhenMascotIsDone(); });
}

void Hand::Spawn() {
    // A mis-wired hand has said so once and switched off; the mascot may still ask it to deal.
    if (!enabled || blockTemplates.empty()) return;
    const Vector3 handPos = transform().Position();
    const Vector3 spawnPos = canAct ? handPos + Vector3{5, 0, 0} : handPos;
    const std::optional<SavedBlock> resumed = std::exchange(resumedBlock, std::nullopt);
    const int pick = resumed ? resumed->shape : Random::Shared().Range(0, static_cast<int>(blockTemplates.size()));
    TileBlock* block = Instantiate(blockTemplates[static_cast<std::size_t>(pick)], spawnPos);
    if (!block) return;
    if (resumed)
        block->Setup(this, handPos, resumed->angle, resumed->letters);
    else
        block->Setup(this, &*dict, handPos);
    block->definer = definer;
    current = Ref(block);
    currentShape = pick;
    if (!canAct) return;

    // The block slides in from the right.
    const Vector3 target = handPos + block->handOffset;
    if (Tweener* tweener = Tweener::Instance.Get())
        tweener->MoveTo(&block->transform(), target, 0.2f, 0, TweenEasings::BounceEaseOut);
    PlaySwooshPair(target);
    Invoke("DoEndCheck", 0.5f, [this] { DoEndCheck(); });
    TellListeners([](PlayListener& l) { l.BlockDealt(); });
}

bool Hand::Resume(const SavedGame& game) {
    if (!tileTemplate || !score || !dict || game.block.shape < 0 ||
        game.block.shape >= static_cast<int>(blockTemplates.size()))
        return false;
    // Tiles land on cells only when the block is turned by whole quarters.
    if (std::fmod(game.block.angle, 90.0f) != 0) return false;
    if (game.board.size() != static_cast<std::size_t>(Board::Rows)) return false;
    for (const std::vector<std::string>& row : game.board)
        if (row.size() != static_cast<std::size_t>(Board::Columns)) return false;
    Random rules, cosmetic;
    if (!rules.Restore(game.rulesStream, game.seed) ||
        !cosmetic.Restore(game.cosmeticStream, Random::CosmeticSeed(game.seed)))
        return false;

    const Vector3 first = gridFirst->Position();
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c) {
            const std::string& letter = game.board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (letter.empty()) continue;
            Tile* tile = Instantiate(tileTemplate, Board::CellCentre(first, {c, r}));
            if (!tile) return false;
            tile->gameObject().layer = PlayLayers::Placed;
            tile->SetLetter(letter == SavedGame::Blocked ? std::string() : letter);
            LayTile({c, r}, tile);
        }
    score->Resume(game.score, game.multiplier, game.moves, game.bestMultiplier);
    dict->RestoreLetterPool(game.letterPool);
    Random::Shared() = rules;
    Random::Cosmetic() = cosmetic;
    resumedBlock = game.block;
    return true;
}

void Hand::StartWait() { StartRoutine(WaitForAll()); }

// The rest of the turn, once every line scan of the placement has ended.
Routine Hand::WaitForAll() {
    while (checks > 0) co_await NextFrame();

    std::vector<Tile*> uniques;
    for (const Ref<Tile>& ref : marked)
        if (Tile* tile = ref.Get(); tile && std::find(uniques.begin(), uniques.end(), tile) == uniques.end())
            uniques.push_back(tile);

    const int multiplierUsed = score->Multiplier();
    const int addition = score->Add(static_cast<int>(uniques.size()));

    if (onTurnScored) {
        TurnRecord record;
        record.words = words;
        record.points = addition;
        record.multiplier = multiplierUsed;
        record.score = score->Total() + addition;
        const Vector3 first = gridFirst->Position();
        if (TileBlock* block = current.Get()) {
            for (const Ref<Tile>& ref : block->tiles) {
                Tile* tile = ref.Get();
                if (!tile || tile->isDecoration) continue;
                const Cell cell = Board::CellAt(first, tile->transform().Position());
                record.letters.push_back(tile->GetLetter());
                record.cells.push_back({cell.column, cell.row});
            }
        }
        onTurnScored(record);
    }

    if (!uniques.empty()) {
        for (Tile* tile : uniques) {
            Explode(tile);
            tile->Boom(green);
        }
        Device::Vibrate(WordBuzzMs);
        if (WordDefiner* panel = definer.Get()) {
            // Each word draws a random key; the smallest key picks the word to define. The pick
            // only chooses what the panel shows, so it draws from the cosmetic stream: a scene
            // with or without the panel deals the same letters.
            std::size_t chosen = 0;
            float best = 2;
            for (std::size_t i = 0; i < words.size(); ++i)
                if (const float key = Random::Cosmetic().Value(); key < best) {
                    best = key;
                    chosen = i;
                }
            if (!words.empty()) panel->DefineWord(words[chosen]);
        }
        const Vector3 first = uniques.front()->transform().Position();
        TellListeners([this, first](PlayListener& l) { l.WordsExploded(words, first); });
    }

    const bool hadWords = !uniques.empty();
    marked.clear();
    words.clear();
    // The 2.5 s match the tiles' explosion delay: the next block slides in as they vanish.
    WaitAndDo(hadWords ? Tile::boomDelay : 0.3f, [this, hadWords, addition] { AfterTurn(hadWords, addition); });
}

void Hand::AfterTurn(bool hadWords, int addition) {
    const TurnEnd turn{hadWords, addition, score->IsBest()};
    TellListeners([&turn](PlayListener& l) { l.TurnEnded(turn); });
    SpawnWhenMascotIsDone();
}

void Hand::SpawnWhenMascotIsDone() {
    const Dude* mascot = dude.Get();
    if (!mascot || !mascot->HasSomething())
        Spawn();
    else
        StartRoutine(WaitForMascot());
}

// The player closes the message in some frame's per-frame step; the block follows in that
// frame's routine step. A mascot that goes away holds nothing back.
Routine Hand::WaitForMascot() {
    co_await WaitUntil([this] {
        const Dude* mascot = dude.Get();
        return !mascot || !mascot->HasSomething();
    });
    Spawn();
}

Hand* FindPlayDriver(const Scene& scene) {
    for (const auto& object : scene.Objects())
        if (Hand* hand = object->GetComponent<Hand>(); hand && hand->IsAlive()) return hand;
    return nullptr;
}

void Hand::ToScene(const std::string& scene) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->targetPitch = 1;
    if (SceneChanger* changer = SceneChanger::Instance.Get())
        changer->ChangeScene(scene, false, true);
    else
        Engine::Require().scenes().LoadAsync(scene); // a play scene started on its own has no changer
}

} // namespace zuno
