#include "content/scenes/PlayMenu.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/OptionsPanel.h"
#include "content/scenes/StartScene.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/Hand.h"

namespace zuno {

void BuildPlayMenu(Hand* hand) {
    constexpr Vector2 corner{1, 0};
    BuildOptionsPanel(corner);

    GameObject* canvasGo = CreateGameObject("Play Menu Canvas");
    canvasGo->AddComponent<Canvas>()->sortingOrder = 5;
    canvasGo->AddComponent<RectTransform>()->Stretch();
    constexpr Vector2 size{160, OptionsButtonSize.y};
    GameObject* place = CreateGameObject("Menu Button Place", &canvasGo->transform());
    place->AddComponent<RectTransform>()->Place(
        corner, corner, {-(OptionsButtonMargin * 2 + OptionsButtonSize.x), OptionsButtonMargin}, size);
    Ref<Hand> driver(hand);
    MakeLabelledButton(
        place->transform(), "Menu",
        [driver] {
            if (Hand* h = driver.Get()) h->ToScene(StartScene::Name);
        },
        {0, 0}, size);
}

} // namespace zuno
