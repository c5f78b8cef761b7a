#include "content/scenes/StartScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/scenes/AdaptiveLayout.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/Inks.h"
#include "content/scenes/Mascot.h"
#include "content/scenes/MenuBackdrop.h"
#include "content/scenes/OptionsPanel.h"
#include "content/scenes/SceneMusic.h"
#include "mascot/Dude.h"
#include "mascot/DudeDemoer.h"
#include "menus/StartView.h"
#include "online/FlagManager.h"
#include "online/ScoreManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/SavedGame.h"
#include "play/WordDictionary.h"
#include "presentation/Tweener.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

namespace {

constexpr int Rows = 5;
constexpr float RowHeight = 36;
// The rows' texts are set in 11 px on the smallest phone (320 x 480) and no smaller: a long
// name is cut with an ellipsis rather than shrunk below it.
constexpr float RowFontSize = 36;
constexpr float RowMinFontSize = RowFontSize;
// Tall enough for the header band, five rows and page buttons a finger high on the smallest
// phone (40 px at 320 x 480), each clear of the border.
constexpr Vector2 BoardSize{580, 440};
// The flags start as far in from the card's left edge as the scores end from its right.
constexpr float FlagX = -230, ScoreWidth = 160;
constexpr float ScoreX = -FlagX + 24 - ScoreWidth / 2;

RectTransform* PlaceRect(GameObject* go, Vector2 position, Vector2 size) {
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rect;
}

// The leaderboard card: a title, the flag slots, the name and score columns, the page buttons
// (added to `buttons`).
GameObject* BuildBoard(Transform& canvas, StartView* view, FlagManager* flags,
                       std::vector<Ref<RectTransform>>& buttons) {
    GameObject* card = CreateGameObject("Leaderboard", &canvas);
    PlaceRect(card, {0, 0}, BoardSize);
    card->AddComponent<Image>()->sprite = Sprite::Make("panel", {8, 5});
    Transform& inside = card->transform();

    GameObject* title = CreateGameObject("Title", &inside);
    view->boardTitle = Ref(PlaceRect(title, {0, 165}, {340, 56}));
    view->titleAside = -50;
    view->boardTitleText = Ref(MenuText(title, StartView::AllTimeTitle, 40, PanelInk));

    GameObject* note = CreateGameObject("Offline Note", &inside);
    PlaceRect(note, {200, 165}, {140, 40});
    MenuText(note, "offline", 36, PanelInk.WithAlpha(0.75f));
    note->SetActive(false);
    view->offlineNote = Ref(note);

    // The columns hold the page as the client gives it and draw nothing themselves; each row
    // draws its own line, so that the names, the scores and the flags share one pitch.
    const float columnHeight = Rows * RowHeight;
    // The first row keeps clear of the header band (its foot is 105 below the card's top).
    const float top = 108;
    GameObject* names = CreateGameObject("Names", &inside);
    PlaceRect(names, {-43, top - columnHeight / 2}, {274, columnHeight});
    view->leaderboardNames = Ref(MenuText(names, StartScene::LoadingText, RowHeight * 0.8f, PanelInk, TextAlign::Left));
    view->leaderboardNames->enabled = false;
    GameObject* scores = CreateGameObject("Scores", &inside);
    PlaceRect(scores, {ScoreX, top - columnHeight / 2}, {ScoreWidth, columnHeight});
    view->leaderboardScores = Ref(MenuText(scores, "", RowHeight * 0.8f, PanelInk, TextAlign::Right));
    view->leaderboardScores->enabled = false;

    for (int i = 0; i < Rows; ++i) {
        const float y = top - RowHeight * (static_cast<float>(i) + 0.5f);
        GameObject* nameRow = CreateGameObject("Name Row " + std::to_string(i), &inside);
        PlaceRect(nameRow, {-43, y}, {274, RowHeight});
        TextRenderer* name = MenuText(nameRow, "", RowFontSize, PanelInk, TextAlign::Left);
        name->fitWidth = true;
        name->minFontSize = RowMinFontSize;
        view->nameRows.emplace_back(name);
        GameObject* scoreRow = CreateGameObject("Score Row " + std::to_string(i), &inside);
        PlaceRect(scoreRow, {ScoreX, y}, {ScoreWidth, RowHeight});
        TextRenderer* score = MenuText(scoreRow, "", RowFontSize, PanelInk, TextAlign::Right);
        score->fitWidth = true;
        // A score is never cut: it only shrinks.
        score->minFontSize = RowFontSize * 0.6f;
        view->scoreRows.emplace_back(score);

        GameObject* slot = CreateGameObject("Flag " + std::to_string(i), &inside);
        // Lower than the row's pitch, so that flags one above the other never touch.
        PlaceRect(slot, {FlagX, y}, {48, 32});
        auto* image = slot->AddComponent<RawImage>();
        image->texture = Sprite::Make("flags");
        image->uvRect = {0, 0, 1.0f / 15, 1.0f / 15};
        image->enabled = false;
        flags->flags.emplace_back(image);
    }
    GameObject* message = CreateGameObject("Board Message", &inside);
    PlaceRect(message, {0, top - RowHeight * 1.5f}, {520, RowHeight});
    view->boardMessage = Ref(MenuText(message, StartScene::LoadingText, RowFontSize, PanelInk));
    view->boardMessage->fitWidth = true;
    view->boardMessage->minFontSize = RowMinFontSize;

    // The footer row: the page arrows either side of the switch to today's board and back, one
    // height, their tops and feet in line, clear of the last row above and of the border below.
    // The captions are set at the size of the menu's own buttons (the size "All time" fits at in the switch).
    constexpr float FooterY = -135.5f, FooterHeight = 110, ArrowWidth = 136, SwitchWidth = 236;
    constexpr float CaptionSize = 36;
    Ref<StartView> v(view);
    const float arrowX = SwitchWidth / 2 + 10 + ArrowWidth / 2;
    for (const auto& [caption, step, x] : {std::tuple{"<", -1, -arrowX}, std::tuple{">", 1, arrowX}}) {
        CustomButton* page = MakeLabelledButton(inside, caption, [v, step = step] { v->ChangePage(step); },
                                                {x, FooterY}, {ArrowWidth, FooterHeight});
        if (TextRenderer* text = page->text.Get()) text->fontSize = CaptionSize;
        buttons.emplace_back(page->GetComponent<RectTransform>());
        (step < 0 ? view->backButton : view->forwardButton) = Ref<Selectable>(page);
    }
    CustomButton* toggle = MakeLabelledButton(inside, StartView::TodayCaption, [v] { v->SwitchBoard(); }, {0, FooterY},
                                              {SwitchWidth, FooterHeight});
    toggle->gameObject().name = "Board Switch";
    view->switchCaption = toggle->text;
    if (TextRenderer* caption = toggle->text.Get()) {
        caption->fitAs = StartView::AllTimeCaption;
        caption->fontSize = CaptionSize;
        caption->minFontSize = CaptionSize * 0.7f;
    }
    buttons.emplace_back(toggle->GetComponent<RectTransform>());
    return card;
}

// The world rectangles under the buttons, for the mascot to keep clear of.
std::vector<Rect> WorldRects(const std::vector<Ref<RectTransform>>& rects) {
    std::vector<Rect> out;
    const Camera* cam = Camera::Main();
    if (!cam) return out;
    for (const Ref<RectTransform>& ref : rects)
        if (const RectTransform* rect = ref.Get(); rect && rect->gameObject().ActiveInHierarchy()) {
            const Rect s = rect->ScreenRect();
            const Vector3 a = cam->ScreenToWorldPoint({s.x, s.y, 0});
            const Vector3 b = cam->ScreenToWorldPoint({s.x + s.width, s.y + s.height, 0});
            out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
    return out;
}

} // namespace

void StartScene::Build(const StartSceneOptions& options) {
    Scene& scene = Engine::Require().scene();
    ConstructionScope scope(scene);

    BuildMenuBackdrop();
    CreateGameObject("Scene Music")->AddComponent<SceneMusic>();
    auto* dict = CreateGameObject("Dictionary")->AddComponent<WordDictionary>();
    dict->dictionaryFile = options.wordList;
    dict->unshownFile = options.unshownWords;

    GameObject* services = CreateGameObject("Leaderboard Client");
    auto* flags = services->AddComponent<FlagManager>();
    auto* scores = services->AddComponent<ScoreManager>();

    GameObject* canvasGo = CreateGameObject("Menu Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<RectTransform>()->Stretch();
    auto* layout = canvasGo->AddComponent<AdaptiveLayout>();
    // Upright screens less tall than a phone's shrink the menu, so that its strip stays free too.
    layout->tallArea = {650, 1300};
    auto* view = canvasGo->AddComponent<StartView>();
    view->scoreManager = Ref(scores);
    view->dict = Ref(dict);
    GameObject* frame = CreateGameObject("Menu Frame", &canvasGo->transform());
    auto* frameRect = frame->AddComponent<RectTransform>();
    frameRect->Stretch();
    layout->frame = Ref(frameRect);
    Transform& canvas = frame->transform();
    Ref<StartView> v(view);

    GameObject* title = CreateGameObject("Title", &canvas);
    layout->Add(PlaceRect(title, {}, {}), {{-330, 255}, {520, 120}}, {{0, 462}, {560, 100}});
    MenuText(title, "ZUNO", 110, SkyInk);

    GameObject* wordLabel = CreateGameObject("Word Of The Day Label", &canvas);
    layout->Add(PlaceRect(wordLabel, {}, {}), {{-330, 165}, {520, 44}}, {{0, 384}, {560, 36}});
    MenuText(wordLabel, "Word of the day", 36, SkyInk.WithAlpha(0.8f));
    GameObject* word = CreateGameObject("Word Of The Day", &canvas);
    layout->Add(PlaceRect(word, {}, {}), {{-330, 110}, {520, 64}}, {{0, 334}, {560, 64}});
    view->wotd = Ref(MenuText(word, "", 52, SkyInk));

    std::vector<Ref<RectTransform>> buttons;
    GameObject* board = BuildBoard(canvas, view, flags, buttons);
    layout->Add(board->GetComponent<RectTransform>(), {{290, -35}, BoardSize}, {{0, 82}, BoardSize});

    // The buttons stay out of the strip along the bottom edge where the mascot pops up: on a wide
    // screen the left column sits high enough, and upright Start, Daily and Quit share one row.
    CustomButton* start = MakeLabelledButton(canvas, "Start", [v] { v->StartGame(); });
    // Where a tab cannot close itself there is no Quit, and Start and Daily take the row alone.
    const bool canQuit = Application::CanQuit();
    // With a game in progress Start continues it, and New game starts afresh; it pairs with Quit
    // in a second row under Start and Daily.
    const bool savedGame = SavedGame::Exists();
    using Placement = AdaptiveLayout::Placement;
    const bool pairs = savedGame && canQuit;
    layout->Add(start->GetComponent<RectTransform>(), {{-435, 15}, {200, 96}},
                pairs     ? Placement{{-140, -194}, {260, 112}}
                : canQuit ? Placement{{-190, -194}, {176, 112}}
                          : Placement{{-100, -194}, {190, 112}});
    buttons.emplace_back(start->GetComponent<RectTransform>());
    CustomButton* daily = MakeLabelledButton(canvas, "Daily", [v] { v->StartDaily(); });
    if (TextRenderer* caption = daily->text.Get()) caption->fitAs = "Start";
    layout->Add(daily->GetComponent<RectTransform>(), {{-225, 15}, {200, 96}},
                pairs     ? Placement{{140, -194}, {260, 112}}
                : canQuit ? Placement{{0, -194}, {176, 112}}
                          : Placement{{100, -194}, {190, 112}});
    buttons.emplace_back(daily->GetComponent<RectTransform>());
    if (savedGame) {
        CustomButton* fresh = MakeLabelledButton(canvas, "New game", [v] { v->NewGame(); });
        layout->Add(fresh->GetComponent<RectTransform>(),
                    canQuit ? Placement{{-435, -85}, {200, 80}} : Placement{{-330, -85}, {260, 80}},
                    canQuit ? Placement{{-140, -320}, {260, 112}} : Placement{{0, -320}, {270, 112}});
        buttons.emplace_back(fresh->GetComponent<RectTransform>());
    }
    if (canQuit) {
        CustomButton* quit = MakeLabelledButton(canvas, "Quit", [v] { v->QuitGame(); });
        // Beside New game it takes that caption's size, so the row reads as one.
        if (TextRenderer* caption = quit->text.Get(); caption && savedGame) caption->fitAs = "New game";
        layout->Add(quit->GetComponent<RectTransform>(),
                    savedGame ? Placement{{-225, -85}, {200, 80}} : Placement{{-330, -85}, {260, 80}},
                    savedGame ? Placement{{140, -320}, {260, 112}} : Placement{{190, -194}, {176, 112}});
        buttons.emplace_back(quit->GetComponent<RectTransform>());
    }

    DudeDemoer* demo = nullptr;
    if (options.mascot) {
        MascotOptions mascot;
        mascot.main = false;
        MascotParts parts = BuildMascot(mascot);
        demo = CreateGameObject("Mascot Demo")->AddComponent<DudeDemoer>();
        demo->dude = Ref(parts.dude);
        // On a tall screen the world is a narrow strip: keep the pop-ups inside it.
        if (AdaptiveLayout::ScreenIsTall()) {
            demo->min = 0.2f;
            demo->max = 1.2f;
        }
    }

    OptionsPanelParts optionsPanel = BuildOptionsPanel();
    if (optionsPanel.button) buttons.emplace_back(optionsPanel.button);
    if (demo) demo->keepClear = [buttons] { return WorldRects(buttons); };
    AddHoldEscHint();
}

void StartScene::Register(SceneManager& scenes, StartSceneOptions options) {
    scenes.Register(SceneNames::Start, [options = std::move(options)](Scene&) { Build(options); });
}

} // namespace zuno
