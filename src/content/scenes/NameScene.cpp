/*
 * Builds the scene where a player types a name for the leaderboard. Register hands the scene
 * manager a callback that runs Build, which lays the backdrop, then a canvas whose frame holds the
 * prompt, field, notice and button. NameInput ties them together: it supplies the field's rules,
 * holds the field and the notice, and its Save runs when the button is pressed.
 */
#include "content/scenes/NameScene.h"

#include "content/scenes/AdaptiveLayout.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/Inks.h"
#include "content/scenes/MenuBackdrop.h"
#include "content/scenes/SceneMusic.h"
#include "menus/NameInput.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "presentation/Tweener.h"
#include "sceneflow/CustomButton.h"
#include "sceneflow/SceneNames.h"

namespace zuno {

namespace {

// Room for the caret ahead of the placeholder: the caret of an empty field stands at the field's
// start, and the hint begins a little after it, so the two never cross.
constexpr float FieldPadding = 28;
constexpr float CaretRoom = 34;

// Position and size start at zero because each caller passes the result straight to the layout,
// which is given the real placements.
RectTransform* CentreRect(GameObject* go) {
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {}, {});
    return rect;
}

} // namespace

void NameScene::Build() {
    Scene& scene = Engine::Require().scene();
    // Creation waits until this scope ends, so NameInput, added before its field and notice exist,
    // starts with both references set.
    ConstructionScope scope(scene);

    BuildMenuBackdrop();
    CreateGameObject("Scene Music")->AddComponent<SceneMusic>();

    GameObject* canvasGo = CreateGameObject("Name Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<RectTransform>()->Stretch();
    auto* layout = canvasGo->AddComponent<AdaptiveLayout>();
    auto* entry = canvasGo->AddComponent<NameInput>();
    GameObject* frame = CreateGameObject("Name Frame", &canvasGo->transform());
    auto* frameRect = frame->AddComponent<RectTransform>();
    frameRect->Stretch();
    layout->frame = Ref(frameRect);
    // Despite its name this is the frame inside the canvas; controls must hang from it to follow
    // the frame given to the layout.
    Transform& canvas = frame->transform();

    GameObject* prompt = CreateGameObject("Prompt", &canvas);
    layout->Add(CentreRect(prompt), {{0, 150}, {900, 100}}, {{0, 260}, {600, 110}});
    MenuText(prompt, "Your name for the leaderboard", 42, SkyInk)->maxWidth = 560;

    GameObject* fieldGo = CreateGameObject("Name Field", &canvas);
    layout->Add(CentreRect(fieldGo), {{0, 30}, {600, 96}}, {{0, 120}, {560, 108}});
    auto* back = fieldGo->AddComponent<Image>();
    back->sprite = Sprite::Make("field");
    auto* field = fieldGo->AddComponent<InputField>();
    field->targetGraphic = Ref(back);
    field->characterLimit = NameInput::MaxNameLength;
    field->characterValidation = &NameInput::Accepts;
    // Typed text runs from the field's start, where the caret waits, as in any text field.
    GameObject* typed = CreateGameObject("Text", &fieldGo->transform());
    typed->AddComponent<RectTransform>()->Stretch(FieldPadding);
    field->textComponent = Ref(MenuText(typed, "", 48, PanelInk, TextAlign::Left));
    GameObject* hint = CreateGameObject("Placeholder", &fieldGo->transform());
    auto* hintRect = hint->AddComponent<RectTransform>();
    hintRect->Stretch(FieldPadding);
    // Narrowing by 34 and shifting by half of that moves only the left edge: in a 600 wide field
    // the typed text spans 28 to 572, the hint 62 to 572.
    hintRect->sizeDelta.x -= CaretRoom;
    hintRect->anchoredPosition.x += CaretRoom / 2;
    field->placeholder = Ref(MenuText(hint, "Type a name", 40, PanelInk.WithAlpha(0.45f), TextAlign::Left));
    entry->field = Ref(field);

    // Between the field and the button: why a key did nothing.
    GameObject* notice = CreateGameObject("Name Notice", &canvas);
    // Space is tight here: in the first placement the field ends at -18, the notice runs from -22
    // to -62 and the button starts at -62, so resizing one means moving its neighbours.
    layout->Add(CentreRect(notice), {{0, -42}, {600, 40}}, {{0, 45}, {560, 44}});
    entry->notice = Ref(MenuText(notice, "", 30, SkyInk));

    Ref<NameInput> e(entry);
    CustomButton* ok = MakeLabelledButton(canvas, "Play", [e] { e->Save(); });
    layout->Add(ok->GetComponent<RectTransform>(), {{0, -110}, {300, 96}}, {{0, -30}, {340, 108}});

    AddHoldEscHint();
}

void NameScene::Register(SceneManager& scenes) {
    // The scene argument goes unused because Build takes the current scene from the engine.
    scenes.Register(SceneNames::Name, [](Scene&) { Build(); });
}

} // namespace zuno
