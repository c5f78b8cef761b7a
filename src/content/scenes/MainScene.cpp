#include "content/scenes/MainScene.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "audio/EffectManager.h"
#include "content/effects/Effects.h"
#include "content/scenes/Blocks.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/Inks.h"
#include "content/scenes/Mascot.h"
#include "content/scenes/PlayLayout.h"
#include "content/scenes/PlayMenu.h"
#include "content/scenes/StartScene.h"
#include "input/HoverChecker.h"
#include "online/ScoreManager.h"
#include "online/WordDefiner.h"
#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/core/Device.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Cursor.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/DailyCard.h"
#include "play/DailyGame.h"
#include "play/GameAnalytics.h"
#include "play/GameKeeper.h"
#include "play/Hand.h"
#include "play/MascotCoach.h"
#include "play/Score.h"
#include "play/SnapPreview.h"
#include "play/WordDictionary.h"
#include "presentation/Appearer.h"
#include "presentation/Mover.h"
#include "presentation/PreferenceKeys.h"
#include "presentation/Pulsate.h"
#include "presentation/Pulsater.h"
#include "presentation/RandomPosition.h"
#include "presentation/RandomScale.h"
#include "presentation/Rotator.h"
#include "presentation/ScoreString.h"
#include "presentation/Tweener.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

namespace {

using namespace MainSceneLayout;

// Keeps the game-over card's score and best-score lines in step; it runs only while the card
// is shown, since it sits on the card's visuals.
class FinalScoreText : public Component {
public:
    Ref<Score> score;
    Ref<TextRenderer> text;
    Ref<TextRenderer> best;
    void Update() override {
        if (Score* s = score.Get())
            if (TextRenderer* t = text.Get()) t->text = "Score " + ScoreString(static_cast<float>(s->Total()));
        if (TextRenderer* b = best.Get())
            b->text = Preferences::HasKey(PreferenceKeys::HiScore)
                          ? "Best " + ScoreString(static_cast<float>(Preferences::GetInt(PreferenceKeys::HiScore)))
                          : std::string();
    }
};

SpriteRenderer* AddSprite(GameObject* go, const char* name, Vector2 size, int layer, int order = 0) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make(name, size);
    sprite->sortingLayer = layer;
    sprite->sortingOrder = order;
    return sprite;
}

TextRenderer* AddText(GameObject* go, std::string text, float size, Color color, int layer, int order = 0) {
    auto* label = go->AddComponent<TextRenderer>();
    label->text = std::move(text);
    label->fontSize = size;
    label->bold = true;
    label->color = color;
    label->sortingLayer = layer;
    label->sortingOrder = order;
    return label;
}

GameObject* Place(const char* name, Vector3 position, Transform* parent = nullptr) {
    GameObject* go = CreateGameObject(name, parent);
    go->transform().SetPosition(position);
    return go;
}

// 80 cells with colliders that reach 0.1 from their centres: the lattice probes of the drop test
// and the end check find a cell only at its own lattice point. Returns the top-left cell.
Transform* BuildBoard() {
    GameObject* board = CreateGameObject("Board");
    Transform* first = nullptr;
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c) {
            GameObject* cell = Place("Cell", Board::CellCentre(GridFirst, {c, r}), &board->transform());
            cell->name = "Cell " + std::to_string(c) + "," + std::to_string(r);
            cell->layer = PlayLayers::Board;
            cell->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
            AddSprite(cell, "cell", {1, 1}, SortLayers::Board);
            if (!first) first = &cell->transform();
        }
    return first;
}

Score* BuildScore() {
    GameObject* root = Place("Score", HandPosition + Vector3{0, 4.9f, 0});
    auto* score = root->AddComponent<Score>();

    // A number alone does not say what it counts.
    GameObject* label = Place("Score Label", HandPosition + Vector3{0, 5.6f, 0}, &root->transform());
    AddText(label, "Score", 0.55f, SkyInk, SortLayers::Hud);

    GameObject* display = Place("Score Display", HandPosition + Vector3{0, 4.9f, 0}, &root->transform());
    score->display = Ref(AddText(display, "0", 0.9f, SkyInk, SortLayers::Hud));
    score->pulsater = Ref(display->AddComponent<Pulsater>());

    GameObject* multi = Place("Multiplier", HandPosition + Vector3{0, 4.05f, 0}, &root->transform());
    score->multi = Ref(AddText(multi, "x1", 0.6f, SkyInk, SortLayers::Hud));
    score->multiPulsater = Ref(multi->AddComponent<Pulsater>());

    GameObject* points = Place("Points", HandPosition + Vector3{0, 3.35f, 0}, &root->transform());
    score->addition = Ref(AddText(points, "+0", 0.6f, SkyInk, SortLayers::Hud));
    score->additionAppearer = Ref(points->AddComponent<Appearer>());

    auto* manager = CreateGameObject("Score Manager")->AddComponent<ScoreManager>();
    score->scoreManager = Ref(manager);
    return score;
}

// The definition panel: one line under the board, for the welcome line and the definitions.
WordDefiner* BuildDefinitionPanel() {
    GameObject* panel = Place("Definition Panel", GridFirst + Vector3{4.5f, -8.3f, 0});
    auto* appearer = panel->AddComponent<Appearer>();
    GameObject* visuals = Place("Visuals", GridFirst + Vector3{4.5f, -8.3f, 0}, &panel->transform());
    appearer->visuals = Ref(visuals);
    auto* definer = panel->AddComponent<WordDefiner>();
    definer->appearer = Ref(appearer);
    TextRenderer* text = AddText(visuals, "", 0.3f, SkyInk, SortLayers::Hud);
    text->bold = false;
    text->maxWidth = 10.5f;
    definer->field = Ref(text);
    return definer;
}

// The glow on the cells a held block would snap to: over the placed tiles (order 0 of the blocks'
// layer), under the block in play (order 10).
constexpr int SnapPreviewOrder = 5;

void BuildSnapPreview(Hand* hand) {
    GameObject* root = CreateGameObject("Snap Preview");
    auto* preview = root->AddComponent<SnapPreview>();
    preview->hand = Ref(hand);
    constexpr int MostLetters = 4;
    for (int i = 0; i < MostLetters; ++i) {
        GameObject* glow = CreateGameObject("Snap Glow", &root->transform());
        SpriteRenderer* light = AddSprite(glow, "snap_glow", {0.9f, 0.9f}, SortLayers::BlockInHand);
        light->sortingOrder = SnapPreviewOrder;
        light->enabled = false;
        preview->glows.emplace_back(light);
        GameObject* cross = CreateGameObject("Snap Cross", &root->transform());
        SpriteRenderer* mark = AddSprite(cross, "snap_cross", {0.6f, 0.6f}, SortLayers::BlockInHand);
        mark->sortingOrder = SnapPreviewOrder + 1;
        mark->enabled = false;
        preview->crosses.emplace_back(mark);
    }
}

// A little life behind the board: soft bubbles that drift, breathe and sparkle, each placed
// and sized at random when the scene starts. Their draws are cosmetic, so their number never
// changes a letter of the game.
void BuildDecorations(int count) {
    if (count <= 0) return;
    GameObject* root = CreateGameObject("Decorations");
    const Color tints[] = {{1, 1, 1, 0.16f}, {1, 0.92f, 0.75f, 0.14f}, {0.8f, 0.95f, 1, 0.16f}};
    for (int i = 0; i < count; ++i) {
        GameObject* bubble = CreateGameObject("Bubble", &root->transform());
        auto* place = bubble->AddComponent<RandomPosition>();
        place->min = {-8.8f, -4.8f, 0};
        place->max = {8.8f, 4.8f, 0};
        auto* size = bubble->AddComponent<RandomScale>();
        size->min = 0.7f;
        size->max = 1.6f;
        GameObject* body = CreateGameObject("Body", &bubble->transform());
        SpriteRenderer* sprite =
            AddSprite(body, i % 3 == 2 ? "particle_star" : "particle_dot", {1.4f, 1.4f}, SortLayers::Background, 1);
        sprite->color = tints[i % 3];
        // A player who asked the system for less motion gets the bubbles standing still; the
        // motion draws nothing at random, so the game's streams are the same either way.
        if (Device::ReducedMotion()) continue;
        auto* drift = body->AddComponent<Mover>();
        drift->speed = 0.35f + 0.07f * static_cast<float>(i);
        drift->offset = 0.37f * static_cast<float>(i);
        drift->direction = {0.15f, 0.35f, 0};
        auto* breathe = body->AddComponent<Pulsate>();
        breathe->speed = 0.8f + 0.1f * static_cast<float>(i % 4);
        if (i % 3 == 2) body->AddComponent<Rotator>()->speed = 0.25f;
    }
}

RectTransform* AddRect(GameObject* go, Vector2 position, Vector2 size) {
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rect;
}

// The game-over card on a canvas of its own: title, final score, and the ways on. A daily game's
// card is the same size, its header the same band: under the best line it says the streak (and,
// for a replay of the day, that it was practice), and Share joins the row of buttons.
Appearer* BuildGameOverPanel(Score* score, Hand* hand, DailyCard* daily) {
    GameObject* canvasObject = CreateGameObject("Game Over Canvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 10;
    canvasObject->AddComponent<RectTransform>()->Stretch();

    // The places on the card: the title, the score and best lines (their centres, heights and
    // font sizes) and the button row (its centre, height and buttons' width).
    struct CardLayout {
        float title, score, scoreHeight, scoreFont, best, bestHeight, bestFont, buttons, buttonHeight, buttonWidth;
    };
    // The title sits in the card's header band: the band is the top 84 of the art's 384 units
    // below an 8-unit margin, so its middle is 50/384 of the card's height below the top. The
    // art stretches with the card, so both cards keep its height and the daily one sets its
    // lines a little smaller to make room for the streak.
    constexpr float Height = 420;
    const CardLayout card = daily ? CardLayout{155, 74, 52, 42, 33, 38, 32, -128, 100, 190}
                                  : CardLayout{155, 50, 60, 46, -12, 44, 38, -120, 100, 270};

    GameObject* root = CreateGameObject("Game Over", &canvasObject->transform());
    AddRect(root, {0, 0}, {640, Height});
    auto* appearer = root->AddComponent<Appearer>();
    GameObject* visuals = CreateGameObject("Visuals", &root->transform());
    visuals->AddComponent<RectTransform>()->Stretch();
    visuals->AddComponent<Image>()->sprite = Sprite::Make("panel", {8, 5});
    appearer->visuals = Ref(visuals);

    GameObject* title = CreateGameObject("Title", &visuals->transform());
    AddRect(title, {0, card.title}, {600, 90});
    AddText(title, "Game over", 64, PanelInk, SortLayers::Hud);

    GameObject* line = CreateGameObject("Final Score", &visuals->transform());
    AddRect(line, {0, card.score}, {600, card.scoreHeight});
    auto* echo = line->AddComponent<FinalScoreText>();
    echo->score = Ref(score);
    echo->text = Ref(AddText(line, "Score 0", card.scoreFont, PanelInk, SortLayers::Hud));
    GameObject* bestLine = CreateGameObject("Best Score", &visuals->transform());
    AddRect(bestLine, {0, card.best}, {600, card.bestHeight});
    echo->best = Ref(AddText(bestLine, "", card.bestFont, PanelInk.WithAlpha(0.8f), SortLayers::Hud));

    // Two buttons stand 300 apart; with Share between them, three stand 200 apart.
    const float step = daily ? 200 : 150;
    const Vector2 buttonSize{card.buttonWidth, card.buttonHeight};
    Ref<Hand> driver(hand);
    CustomButton* again = MakeLabelledButton(
        visuals->transform(), "Play again",
        [driver] {
            if (Hand* h = driver.Get()) h->ToScene(SceneNames::Main);
        },
        {-step, card.buttons}, buttonSize);
    CustomButton* menu = MakeLabelledButton(
        visuals->transform(), "Menu",
        [driver] {
            if (Hand* h = driver.Get()) h->ToScene(SceneNames::Start);
        },
        {step, card.buttons}, buttonSize);
    // Along the row the captions read at one size. Three to a row, the buttons are too narrow
    // for "Play again" at that size: there it says "Again".
    const char* againCaption = daily ? "Again" : "Play again";
    // The widest caption sets the size of the row's: "Play again", or on the daily card "Share".
    const char* widest = daily ? "Share" : againCaption;
    if (TextRenderer* caption = again->text.Get()) {
        caption->text = againCaption;
        if (daily) caption->fitAs = widest;
    }
    if (TextRenderer* caption = menu->text.Get()) caption->fitAs = widest;
    if (daily) {
        // The streak at the best line's size, and under it the practice note.
        GameObject* streak = CreateGameObject("Streak", &visuals->transform());
        AddRect(streak, {0, card.best - 39}, {600, card.bestHeight});
        daily->streakLine = Ref(AddText(streak, "", card.bestFont, PanelInk.WithAlpha(0.8f), SortLayers::Hud));
        GameObject* note = CreateGameObject("Practice Note", &visuals->transform());
        AddRect(note, {0, card.best - 78}, {600, card.bestHeight});
        daily->practiceLine = Ref(AddText(note, "", card.bestFont, PanelInk.WithAlpha(0.7f), SortLayers::Hud));
        Ref<DailyCard> shared(daily);
        MakeLabelledButton(
            visuals->transform(), "Share",
            [shared] {
                if (DailyCard* c = shared.Get()) c->Share();
            },
            {0, card.buttons}, buttonSize);
    }
    return appearer;
}

} // namespace

void BuildMainScene(const MainSceneOptions& options) {
    Engine& engine = Engine::Require();
    Scene& scene = engine.scene();
    ConstructionScope scope(scene);
    // A daily game deals from its day's seed, whoever plays it and wherever.
    const std::optional<DailyGame> daily = Daily::Chosen();
    if (daily) {
        const std::uint64_t seed = Daily::Seed(daily->date);
        engine.random().Seed(seed);
        engine.cosmeticRandom().Seed(Random::CosmeticSeed(seed));
    }

    GameObject* camera = Place("Main Camera", {0, 0, -10});
    auto* cam = camera->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->isMain = true;
    // The ears of the scene, and the filters the music sweeps go through.
    camera->AddComponent<AudioListener>();
    camera->AddComponent<AudioLowPassFilter>();
    camera->AddComponent<AudioHighPassFilter>();

    GameObject* background = Place("Background", {0, 0, 0});
    AddSprite(background, "background", {17.8f, 10}, SortLayers::Background);
    BuildDecorations(options.decorations);

    CreateGameObject("Tweener")->AddComponent<Tweener>();
    CreateGameObject("Effects")->AddComponent<EffectManager>()->effects = MakeEffectTemplates();

    auto* dict = CreateGameObject("Dictionary")->AddComponent<WordDictionary>();
    dict->dictionaryFile = options.wordList;
    dict->unshownFile = options.unshownWords;

    Transform* gridFirst = BuildBoard();
    Score* score = BuildScore();
    // Made before the hand, so that the panel has taken its shown size when the hand shows it.
    WordDefiner* definer = BuildDefinitionPanel();

    GameObject* handArea = Place("Hand Area", HandPosition);
    AddSprite(handArea, "hand_area", {5.4f, 5.4f}, SortLayers::Board);
    GameObject* handObject = Place("Hand", HandPosition);
    auto* hand = handObject->AddComponent<Hand>();
    hand->blockTemplates = options.blockTemplates.empty() ? MakeBlockTemplates() : options.blockTemplates;
    hand->dict = Ref(dict);
    hand->blockMask = LayerBit(PlayLayers::Placed);
    hand->gridMask = LayerBit(PlayLayers::Board);
    hand->score = Ref(score);
    // Deep enough to read as the letter colour of a found word on the cream tiles.
    hand->green = Color{0.05f, 0.5f, 0.2f, 1};
    hand->red = Color{0.95f, 0.3f, 0.3f, 1};
    hand->gridFirst = Ref(gridFirst);
    DailyCard* dailyCard = nullptr;
    if (daily) {
        score->daily = Daily::Begin(daily->date);
        dailyCard = handObject->AddComponent<DailyCard>();
        dailyCard->score = Ref(score);
    }
    hand->gameOver = Ref(BuildGameOverPanel(score, hand, dailyCard));
    hand->definer = Ref(definer);
    // What is said around play and what is reported about it sit beside the hand, which tells
    // them how the game goes.
    // The keeper comes first: a game taken up is laid out before the others hear it started.
    auto* keeper = handObject->AddComponent<GameKeeper>();
    keeper->hand = Ref(hand);
    hand->listeners.emplace_back(keeper);
    hand->tileTemplate = PlacedTileTemplate();
    auto* coach = handObject->AddComponent<MascotCoach>();
    coach->definer = Ref(definer);
    hand->listeners.emplace_back(coach);
    hand->listeners.emplace_back(handObject->AddComponent<GameAnalytics>());
    if (dailyCard) hand->listeners.emplace_back(dailyCard);
    BuildSnapPreview(hand);
    MascotParts mascotParts;
    if (options.mascot) {
        MascotOptions mascot;
        mascot.hand = hand;
        mascot.moodKeys = options.mascotMoodKeys;
        mascotParts = BuildMascot(mascot);
    }

    auto* picker = CreateGameObject("Pointer")->AddComponent<HoverChecker>();
    picker->blockMask = LayerBit(PlayLayers::Hand);
    picker->defaultCursor = CursorImage::Make("cursor_default");
    picker->handCursor = CursorImage::Make("cursor_hand");
    picker->grabCursor = CursorImage::Make("cursor_grab");

    AddHoldEscHint();
    if (options.menus) BuildPlayMenu(hand);

    // Last, so that the shape of the screen is taken into account before the first block comes.
    auto* layout = CreateGameObject("Layout")->AddComponent<PlayLayout>();
    layout->cam = Ref(cam);
    layout->background = Ref(&background->transform());
    layout->hud = Ref(&score->transform());
    layout->handArea = Ref(&handArea->transform());
    layout->hand = Ref(hand);
    if (mascotParts.dude) layout->mascot = Ref(mascotParts.dude);
    if (mascotParts.clips) layout->mascotClips = Ref(mascotParts.clips);
    layout->landscapeHud = score->transform().Position();
    layout->landscapeHand = HandPosition;
    layout->definitionPanel = Ref(&definer->transform());
    layout->definition = definer->field;
    layout->landscapeDefinition = definer->transform().Position();
    layout->landscapeDefinitionSize = definer->field->fontSize;
    layout->landscapeDefinitionWidth = definer->field->maxWidth;
    layout->Apply(Engine::Require().ScreenSize());
}

void RegisterMainScene(SceneManager& scenes, MainSceneOptions options) {
    scenes.Register(SceneNames::Main, [options = std::move(options)](Scene&) { BuildMainScene(options); });
}

} // namespace zuno
