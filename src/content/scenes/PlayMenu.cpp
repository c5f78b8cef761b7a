#include "content/scenes/PlayMenu.h"

#include "content/scenes/AdaptiveLayout.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/OptionsPanel.h"
#include "content/scenes/SceneMusic.h"
#include "content/scenes/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameAreaFrame.h"
#include "platform/ui/RectTransform.h"
#include "play/Hand.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

namespace {

// On a wide screen the buttons fit in the strip below the hand; a tall screen has room to spare
// and small pixels, so there they are larger.
constexpr float WideHeight = 70, WideMargin = 8;
// Upright screens are small in pixels: the buttons stay a finger high (40 px) down to 320 x 480.
constexpr float TallHeight = 100, TallMargin = 16;
constexpr float MenuWidth = 160, OptionsWidth = 200;

// Once the game is over its card brings "Menu" and "Play again": the corner's own "Menu" then
// steps aside, so one button says it.
class MenuBesideCard : public Component {
public:
    Ref<Hand> hand;
    Ref<GameObject> button;
    void Update() override {
        const Hand* h = hand.Get();
        GameObject* b = button.Get();
        if (!h || !b) return;
        const bool shown = !h->IsGameOver();
        if (b->ActiveSelf() != shown) b->SetActive(shown);
    }
};

AdaptiveLayout::Placement Corner(float fromRight, float width, float height, float margin) {
    return {{-(margin + fromRight), margin}, {width, height}};
}

} // namespace

void BuildPlayMenu(Hand* hand) {
    constexpr Vector2 corner{1, 0};
    const OptionsPanelParts options = BuildOptionsPanel(corner);
    CreateGameObject("Scene Music")->AddComponent<SceneMusic>()->menu = false;

    GameObject* canvasGo = CreateGameObject("Play Menu Canvas");
    canvasGo->AddComponent<Canvas>()->sortingOrder = 5;
    canvasGo->AddComponent<RectTransform>()->Stretch();
    auto* layout = canvasGo->AddComponent<AdaptiveLayout>();
    layout->Add(options.button, Corner(0, OptionsWidth, WideHeight, WideMargin),
                Corner(0, OptionsWidth, TallHeight, TallMargin));

    GameObject* area = CreateGameObject("Game Area", &canvasGo->transform());
    area->AddComponent<RectTransform>()->Stretch();
    area->AddComponent<GameAreaFrame>();
    GameObject* place = CreateGameObject("Menu Button Place", &area->transform());
    auto* rect = place->AddComponent<RectTransform>();
    rect->Place(corner, corner, {}, {});
    layout->Add(rect, Corner(OptionsWidth + WideMargin, MenuWidth, WideHeight, WideMargin),
                Corner(OptionsWidth + TallMargin, MenuWidth, TallHeight, TallMargin));
    Ref<Hand> driver(hand);
    CustomButton* menu = MakeLabelledButton(place->transform(), "Menu",
                                            [driver] {
                                                if (Hand* h = driver.Get()) h->ToScene(SceneNames::Start);
                                            },
                                            {0, 0}, {MenuWidth, WideHeight});
    menu->GetComponent<RectTransform>()->Stretch();
    auto* aside = place->AddComponent<MenuBesideCard>();
    aside->hand = driver;
    aside->button = Ref(&menu->gameObject());
}

} // namespace zuno
