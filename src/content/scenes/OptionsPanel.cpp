#include "content/scenes/OptionsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/BootScene.h"
#include "content/scenes/Inks.h"
#include "menus/OptionsView.h"
#include "menus/UIManager.h"
#include "online/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GameAreaFrame.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "sceneflow/CustomButton.h"

namespace zuno {

namespace {

constexpr int OptionsSortingOrder = 20;
// The panel slides by OptionsView::ClosedPosition.x of its own units; the slide frame is
// scaled so that this is the panel's whole width.
// Tall enough that the header band holds the title and the body every row, clear of the border.
constexpr Vector2 PanelSize{440, 720};
constexpr float SlideUnits = OptionsView::ClosedPosition.x;
constexpr float SlideScale = PanelSize.x / SlideUnits;

// Fits the panel to the screen every frame: shrunk where the screen is too small for it (never
// grown), open against the game area's right edge, and closed just off the screen's edge
// whatever margin an ultrawide screen leaves beside the game area. The slide is the frame's
// width in its own units (OptionsView::ClosedPosition.x), so the frame is scaled to span the
// panel and that margin, and the card sits at its left end.
class PanelFit : public Component {
public:
    Ref<RectTransform> frame;
    Ref<Transform> card;
    // The screen corner the options button sits in: the open panel keeps clear of its row.
    Vector2 corner{1, 0};
    // What moves when a shrunk card is widened: the title, the close button and the two
    // switches, which share the card's width between them.
    Ref<RectTransform> title, close, musicSwitch, soundSwitch;
    // The switches' captions, set larger where the card is shown small so that they read at
    // 11 px at least (their width fit still shrinks them where a caption is too long).
    std::vector<Ref<TextRenderer>> captions;
    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply() {
        RectTransform* rect = frame.Get();
        Transform* content = card.Get();
        const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
        if (!canvas || !content) return;
        const float units = canvas->ScaleFactor();
        const Vector2 screen = Engine::Require().ScreenSize();
        const Rect area = GameAreaFrame::Of(screen);
        constexpr float Margin = 16;
        const float strip = OptionsButtonSize.y + 2 * OptionsButtonMargin;
        const float fit = std::min({1.0f, area.width / units / (PanelSize.x + 2 * Margin),
                                    (area.height / units - strip) / (PanelSize.y + 2 * Margin)});
        // What the panel leaves of the screen's height goes below it, to the buttons' row: its far
        // edge comes within 2 units of the screen's, so nothing of the play peeks past it there.
        const float spare = std::max(0.0f, (area.height / units - strip - PanelSize.y * fit) / 2 - 2);
        // A card shrunk so far that its switches' captions would read too small is widened: on a
        // phone held upright, where it already spans more than half the width, it takes the game
        // area's width less the margins, covering the play from edge to edge; elsewhere as much as
        // keeps the captions readable (0.56 px to its unit). A card shown large enough keeps its
        // own width.
        constexpr float ReadableScale = 0.56f;
        const float across = std::max(PanelSize.x, (area.width / units - 2 * Margin) / fit);
        const bool upright = area.height > area.width && 2 * PanelSize.x * fit * units > area.width;
        const float wanted = upright ? across : PanelSize.x * std::max(1.0f, ReadableScale / (fit * units));
        const float width = std::clamp(wanted, PanelSize.x, across);
        Widen(width);
        // A little over 11 px, since a caption is drawn somewhat under the card's own scale.
        constexpr float ReadablePixels = 14.0f;
        for (Ref<TextRenderer>& c : captions)
            if (TextRenderer* text = c.Get()) text->fontSize = std::max(30.0f, ReadablePixels / (fit * units));
        rect->anchoredPosition = {0, corner.y > 0.5f ? -strip / 2 - spare : strip / 2 + spare};
        const float beside = (screen.x - area.x - area.width) / units;
        // A card across the whole width keeps the same margin on its right as on its left; one
        // beside the play stands at the game area's edge, the side it slides in from.
        const float gap = upright ? Margin : 0.0f;
        const float scale = (width * fit + beside + gap) / SlideUnits;
        rect->sizeDelta = {SlideUnits, PanelSize.y * fit / scale};
        rect->transform().SetLocalScale({scale, scale, 1});
        content->SetLocalScale({fit / scale, fit / scale, 1});
    }

    void Widen(float width) {
        if (auto* cardRect = card.Get() ? card->gameObject().GetComponent<RectTransform>() : nullptr)
            cardRect->sizeDelta = {width, PanelSize.y};
        // Everything keeps its place in proportion, as the card art's borders do.
        const float k = width / PanelSize.x;
        if (RectTransform* r = title.Get()) r->anchoredPosition.x = -70 * k;
        if (RectTransform* r = close.Get()) r->anchoredPosition.x = 130 * k;
        if (RectTransform* r = musicSwitch.Get()) {
            r->anchoredPosition.x = -105 * k;
            r->sizeDelta.x = 200 * k;
        }
        if (RectTransform* r = soundSwitch.Get()) {
            r->anchoredPosition.x = 105 * k;
            r->sizeDelta.x = 200 * k;
        }
    }
};

RectTransform* PlaceRect(GameObject* go, Vector2 position, Vector2 size) {
    auto* rect = go->AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rect;
}

TextRenderer* Label(Transform& parent, const std::string& text, Vector2 position, Vector2 size, float fontSize) {
    GameObject* go = CreateGameObject(text, &parent);
    PlaceRect(go, position, size);
    auto* label = go->AddComponent<TextRenderer>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    label->color = PanelInk;
    return label;
}

// Shows as much of the track's art as the slider's value fills.
class FillWindow : public Component {
public:
    Ref<Slider> slider;
    Ref<RawImage> image;
    void Update() override {
        const Slider* s = slider.Get();
        RawImage* picture = image.Get();
        if (s && picture) picture->uvRect = {0, 0, std::max(0.001f, s->NormalizedValue()), 1};
    }
};

Slider* MakeSlider(Transform& parent, const std::string& name, Vector2 position) {
    GameObject* go = CreateGameObject(name, &parent);
    PlaceRect(go, position, {360, 100});
    auto* slider = go->AddComponent<Slider>();

    GameObject* track = CreateGameObject("Track", &go->transform());
    auto* trackRect = track->AddComponent<RectTransform>();
    trackRect->anchorMin = {0, 0.5f};
    trackRect->anchorMax = {1, 0.5f};
    // The track's art has the track's own shape (360 x 18), so its round ends stay sharp.
    trackRect->sizeDelta = {0, 18};
    trackRect->raycastTarget = false;
    auto* trackImage = track->AddComponent<Image>();
    trackImage->sprite = Sprite::Make("slider_track");
    trackImage->color = PanelInk.WithAlpha(0.35f);

    GameObject* fill = CreateGameObject("Fill", &go->transform());
    auto* fillRect = fill->AddComponent<RectTransform>();
    fillRect->anchorMin = {0, 0.5f};
    fillRect->anchorMax = {0, 0.5f};
    fillRect->pivot = {0, 0.5f};
    fillRect->sizeDelta = {0, 18};
    fillRect->raycastTarget = false;
    // The fill is the left part of a whole track's art, so its round end keeps its shape however
    // short it is.
    auto* fillImage = fill->AddComponent<RawImage>();
    fillImage->texture = Sprite::Make("slider_track");
    fillImage->color = Color{0.72f, 0.26f, 0.06f, 1};
    auto* window = fill->AddComponent<FillWindow>();
    window->slider = Ref(slider);
    window->image = Ref(fillImage);
    slider->fillRect = Ref(fillRect);

    GameObject* handle = CreateGameObject("Handle", &go->transform());
    auto* handleRect = handle->AddComponent<RectTransform>();
    handleRect->anchorMin = {0, 0.5f};
    handleRect->anchorMax = {0, 0.5f};
    // A round knob, square so that it is drawn round at any size.
    handleRect->sizeDelta = {60, 60};
    handleRect->raycastTarget = false;
    handle->AddComponent<Image>()->sprite = Sprite::Make("slider_handle");
    slider->handleRect = Ref(handleRect);

    // The whole row takes the pointer, so the control is as tall as a finger needs.
    auto* hit = go->AddComponent<Image>();
    hit->sprite = Sprite::Make("button");
    hit->color = Color{1, 1, 1, 0};
    slider->targetGraphic = Ref(hit);
    slider->transition = SelectableTransition::None;
    return slider;
}

// A switch: one button whose caption is one of two objects, shown by the UI manager.
CustomButton* MakeSwitch(Transform& parent, const std::string& name, Vector2 position, GameObject*& on,
                         GameObject*& off, std::function<void()> action) {
    CustomButton* button = MakeLabelledButton(parent, name, std::move(action), position, {200, 100});
    Transform& tf = button->transform();
    button->text->text = "";
    // Off reads dimmer than on, so the two states differ at a glance and not only in a word.
    auto make = [&](const std::string& caption, float alpha) {
        GameObject* go = CreateGameObject(caption, &tf);
        PlaceCaption(go->AddComponent<RectTransform>());
        auto* text = go->AddComponent<TextRenderer>();
        text->text = caption;
        text->fontSize = 30;
        text->fitWidth = true;
        text->minFontSize = 24;
        // Both switches, on and off, read at one size: that of the longest caption.
        text->fitAs = "Sounds off";
        text->bold = true;
        text->color = button->text->color.WithAlpha(alpha);
        return go;
    };
    on = make(name + " on", 1);
    off = make(name + " off", 0.5f);
    return button;
}

} // namespace

OptionsPanelParts BuildOptionsPanel(Vector2 corner) {
    GameObject* canvasGo = CreateGameObject("Options Canvas");
    canvasGo->AddComponent<Canvas>()->sortingOrder = OptionsSortingOrder;
    canvasGo->AddComponent<RectTransform>()->Stretch();
    auto* view = canvasGo->AddComponent<OptionsView>();
    // The button and the panel keep to the game area, not to an ultrawide screen's margins.
    GameObject* area = CreateGameObject("Game Area", &canvasGo->transform());
    area->AddComponent<RectTransform>()->Stretch();
    area->AddComponent<GameAreaFrame>();

    GameObject* buttonRow = CreateGameObject("Options Button Place", &area->transform());
    const Vector2 inset{corner.x > 0.5f ? -OptionsButtonMargin : OptionsButtonMargin,
                        corner.y > 0.5f ? -OptionsButtonMargin : OptionsButtonMargin};
    buttonRow->AddComponent<RectTransform>()->Place(corner, corner, inset, OptionsButtonSize);
    CustomButton* toggle = MakeLabelledButton(
        buttonRow->transform(), "Options",
        [v = Ref(view)] {
            if (OptionsView* o = v.Get()) o->ToggleOptions();
        },
        {0, 0}, OptionsButtonSize);
    toggle->GetComponent<RectTransform>()->Stretch(); // the button takes the size its place is given

    // The slide frame: a strip at the right edge, scaled so that its units slide the whole panel.
    GameObject* frame = CreateGameObject("Options Slide", &canvasGo->transform());
    auto* frameRect = frame->AddComponent<RectTransform>();
    frameRect->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {SlideUnits, PanelSize.y / SlideScale});
    frame->transform().SetLocalScale({SlideScale, SlideScale, 1});

    GameObject* panel = CreateGameObject("Options Panel", &frame->transform());
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->Stretch();
    panelRect->anchoredPosition = OptionsView::ClosedPosition;
    view->options = Ref(panelRect);

    GameObject* content = CreateGameObject("Content", &panel->transform());
    content->AddComponent<RectTransform>()->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, PanelSize);
    content->transform().SetLocalScale({1 / SlideScale, 1 / SlideScale, 1});
    auto* fit = canvasGo->AddComponent<PanelFit>();
    fit->frame = Ref(frameRect);
    fit->card = Ref(&content->transform());
    fit->corner = corner;
    content->AddComponent<Image>()->sprite = Sprite::Make("panel", {8, 5});
    Transform& inside = content->transform();

    fit->title = Ref(Label(inside, "Options", {-70, 270}, {240, 60}, 44)->GetComponent<RectTransform>());
    CustomButton* close = MakeLabelledButton(inside, "Close",
                                             [v = Ref(view)] {
                                                 if (OptionsView* o = v.Get()) o->ToggleOptions(false);
                                             },
                                             {130, 270}, {140, 100});
    fit->close = Ref(close->GetComponent<RectTransform>());

    Label(inside, "Music volume", {0, 168}, {360, 36}, 34);
    view->musicSlider = Ref(MakeSlider(inside, "Music Slider", {0, 100}));
    Label(inside, "Sound volume", {0, 32}, {360, 36}, 34);
    view->soundSlider = Ref(MakeSlider(inside, "Sound Slider", {0, -36}));
    view->musicSlider->onValueChanged.push_back([v = Ref(view)](float) {
        if (OptionsView* o = v.Get()) o->ChangeMusicVolume();
    });
    view->soundSlider->onValueChanged.push_back([v = Ref(view)](float) {
        if (OptionsView* o = v.Get()) o->ChangeSoundVolume();
    });

    auto* switches = content->AddComponent<UIManager>();
    GameObject *musicOn = nullptr, *musicOff = nullptr, *soundOn = nullptr, *soundOff = nullptr;
    Ref<UIManager> ui(switches);
    CustomButton* musicSwitch = MakeSwitch(inside, "Music", {-105, -150}, musicOn, musicOff, [ui] {
        if (UIManager* u = ui.Get()) u->ChangeMusic();
    });
    CustomButton* soundSwitch = MakeSwitch(inside, "Sounds", {105, -150}, soundOn, soundOff, [ui] {
        if (UIManager* u = ui.Get()) u->ChangeSoundFX();
    });
    for (GameObject* caption : {musicOn, musicOff, soundOn, soundOff})
        fit->captions.push_back(Ref(caption->GetComponent<TextRenderer>()));
    fit->musicSwitch = Ref(musicSwitch->GetComponent<RectTransform>());
    fit->soundSwitch = Ref(soundSwitch->GetComponent<RectTransform>());
    switches->musicOn = Ref(musicOn);
    switches->musicOff = Ref(musicOff);
    switches->soundOn = Ref(soundOn);
    switches->soundOff = Ref(soundOff);

    // "Reset progress" asks once more before it erases everything the game has stored.
    GameObject* resetRow = CreateGameObject("Reset Row", &inside);
    PlaceRect(resetRow, {0, -262}, {400, 100});
    GameObject* confirmRow = CreateGameObject("Confirm Row", &inside);
    PlaceRect(confirmRow, {0, -262}, {400, 100});
    Ref<GameObject> resetRef(resetRow), confirmRef(confirmRow);
    MakeLabelledButton(resetRow->transform(), "Reset progress",
                       [resetRef, confirmRef] {
                           resetRef->SetActive(false);
                           confirmRef->SetActive(true);
                       },
                       {0, 0}, {400, 100});
    MakeLabelledButton(confirmRow->transform(), "Yes, reset",
                       [resetRef, confirmRef, ui] {
                           if (ScoreManager* scores = ScoreManager::Instance.Get()) scores->ResetScores();
                           if (UIManager* u = ui.Get()) {
                               u->ShowSwitches();
                               u->MatchMusic();
                           }
                           confirmRef->SetActive(false);
                           resetRef->SetActive(true);
                       },
                       {-95, 0}, {200, 100});
    MakeLabelledButton(confirmRow->transform(), "Keep",
                       [resetRef, confirmRef] {
                           confirmRef->SetActive(false);
                           resetRef->SetActive(true);
                       },
                       {110, 0}, {170, 100});
    confirmRow->SetActive(false);
    return {view, switches, buttonRow->GetComponent<RectTransform>()};
}

} // namespace zuno
