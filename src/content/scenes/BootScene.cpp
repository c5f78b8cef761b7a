#include "content/scenes/BootScene.h"

#include <utility>

#include "content/scenes/Inks.h"
#include "input/HoldEscToQuit.h"
#include "platform/core/Application.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "presentation/Rotator.h"
#include "presentation/Tweener.h"
#include "sceneflow/Blinders.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneChanger.h"
#include "sceneflow/SceneNames.h"
#include "sceneflow/UIEffect.h"

namespace zuno {

namespace {

// The scene changer draws over every other canvas.
constexpr int ChangerSortingOrder = 1000;
constexpr int HintSortingOrder = 900;
// The button art is a deep orange pill: a cream caption reads on it (better than 4.5:1), and
// the cream tint of the image lifts to full brightness (white) under the pointer, with the
// caption turning white with it.
constexpr Color CaptionColor{1.0f, 0.93f, 0.8f, 1};
// The button art's rounded ends: a radius of 40 of its 248 units wide.
constexpr float PillEndRadius = 40.0f / 248.0f;
// The hint's ink: dark, since it sits on the light art at the bottom of every scene.
constexpr Color HintInk = SkyInk;

RectTransform* AddRect(GameObject* go) { return go->AddComponent<RectTransform>(); }

// One panel covering half of the screen, pivoted on its own screen edge.
Transform* MakePanel(const char* name, Transform& parent, float anchorLeft, float pivotX) {
    GameObject* go = CreateGameObject(name, &parent);
    RectTransform* rect = AddRect(go);
    rect->anchorMin = {anchorLeft, 0};
    rect->anchorMax = {anchorLeft + 0.5f, 1};
    rect->pivot = {pivotX, 0.5f};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
    go->AddComponent<Image>()->sprite = Sprite::Make("blinder");
    return &go->transform();
}

} // namespace

void BootScene::Register(SceneManager& scenes, std::function<void()> addAudio, std::string sceneToLoadAtStart) {
    scenes.Register(SceneNames::Boot, [addAudio = std::move(addAudio), start = std::move(sceneToLoadAtStart)](Scene&) {
        Build(addAudio, start);
    });
}

SceneChanger* BootScene::Build(const std::function<void()>& addAudio, const std::string& sceneToLoadAtStart) {
    // The changer comes first: when it is a copy from a second load of this scene it removes
    // its object, with everything below, before the rest of it wakes.
    GameObject* root = CreateGameObject("SceneChanger");
    auto* changer = root->AddComponent<SceneChanger>();
    changer->sceneToLoadAtStart = sceneToLoadAtStart;

    CreateGameObject("Tweener", &root->transform())->AddComponent<Tweener>();

    GameObject* canvasGo = CreateGameObject("Canvas", &root->transform());
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = ChangerSortingOrder;
    changer->canvas = Ref(canvas);

    GameObject* blindersGo = CreateGameObject("Blinders", &canvasGo->transform());
    AddRect(blindersGo)->Stretch();
    auto* blinders = blindersGo->AddComponent<Blinders>();
    blinders->left = Ref(MakePanel("Left", blindersGo->transform(), 0, 0));
    blinders->right = Ref(MakePanel("Right", blindersGo->transform(), 0.5f, 1));
    changer->blinders = Ref(blinders);

    GameObject* spinnerGo = CreateGameObject("Spinner", &canvasGo->transform());
    AddRect(spinnerGo)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    spinnerGo->AddComponent<Image>()->sprite = Sprite::Make("spinner");
    spinnerGo->transform().SetLocalScale(Vector3::Zero());
    spinnerGo->AddComponent<Rotator>()->speed = -6; // a turn a second, clockwise
    changer->spinner = Ref(&spinnerGo->transform());

    if (addAudio) addAudio();
    return changer;
}

HoldEscToQuit* AddHoldEscHint() {
    if (!Application::CanQuit()) return nullptr;
    GameObject* canvasGo = CreateGameObject("HoldEscCanvas");
    canvasGo->AddComponent<Canvas>()->sortingOrder = HintSortingOrder;

    GameObject* panel = CreateGameObject("HoldEscHint", &canvasGo->transform());
    // At the bottom edge, clear of the board's top row and of the score.
    AddRect(panel)->Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {460, 60});
    auto* text = panel->AddComponent<TextRenderer>();
    text->text = "Hold Esc to quit";
    text->fontSize = 40;
    text->bold = true;
    text->color = HintInk;
    return panel->AddComponent<HoldEscToQuit>();
}

void PlaceCaption(RectTransform* rect) {
    // The pill's rounded ends are no place for letters: the caption keeps to its straight part.
    rect->Stretch(8);
    rect->anchorMin.x = PillEndRadius;
    rect->anchorMax.x = 1 - PillEndRadius;
    rect->sizeDelta.x = 0;
}

CustomButton* MakeLabelledButton(Transform& parent, const std::string& label, std::function<void()> action,
                                 Vector2 position, Vector2 size) {
    GameObject* go = CreateGameObject(label, &parent);
    AddRect(go)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<Image>();
    image->sprite = Sprite::Make("button");
    image->color = CaptionColor;

    GameObject* captionGo = CreateGameObject("Label", &go->transform());
    PlaceCaption(AddRect(captionGo));
    auto* caption = captionGo->AddComponent<TextRenderer>();
    caption->text = label;
    caption->fontSize = size.y * 0.5f;
    // A caption wider than its button is drawn a little smaller rather than past its edges.
    caption->fitWidth = true;
    caption->minFontSize = caption->fontSize * 0.7f;
    caption->bold = true;
    caption->color = CaptionColor;

    auto* button = go->AddComponent<CustomButton>();
    button->text = Ref(caption);
    button->img = Ref(image);
    button->targetGraphic = Ref(image);
    button->onClick.push_back(std::move(action));

    // The squeeze while pressed: the release always reaches the pressed button, so it evens out.
    auto* squeeze = go->AddComponent<UIEffect>();
    auto* trigger = go->AddComponent<EventTrigger>();
    Transform* tf = &go->transform();
    trigger->onPointerDown.push_back([squeeze = Ref<UIEffect>(squeeze), tf = Ref<Transform>(tf)] {
        if (UIEffect* effect = squeeze.Get()) effect->OnPointDownBtn(tf.Get());
    });
    trigger->onPointerUp.push_back([squeeze = Ref<UIEffect>(squeeze), tf = Ref<Transform>(tf)] {
        if (UIEffect* effect = squeeze.Get()) effect->OnPointUpBtn(tf.Get());
    });
    return button;
}

} // namespace zuno
