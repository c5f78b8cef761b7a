#include "content/scenes/Mascot.h"

#include "content/scenes/Blocks.h"
#include "content/scenes/Inks.h"
#include "mascot/Dude.h"
#include "mascot/DudeClips.h"
#include "mascot/Face.h"
#include "mascot/SpeechBubble.h"
#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "play/Hand.h"
#include "play/MascotCoach.h"
#include "presentation/Appearer.h"

namespace zuno {

namespace {

constexpr Color BubbleInk = PanelInk;
constexpr Color Highlight{0.93f, 0.36f, 0.09f, 1};

// Drawing order of the mascot's parts on the HUD layer, back to front.
namespace Order {
inline constexpr int Hand = 10;
inline constexpr int Body = 11;
inline constexpr int FacePart = 12;
inline constexpr int FaceDetail = 13;
inline constexpr int Talk = 14;
inline constexpr int Bubble = 20;
inline constexpr int BubbleText = 21;
} // namespace Order

GameObject* Part(const char* name, Transform& parent, Vector3 localPosition, float scale = 1) {
    GameObject* go = CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(localPosition);
    go->transform().SetLocalScale({scale, scale, 1});
    return go;
}

SpriteRenderer* Draw(GameObject* go, const char* art, Vector2 size, int order, Vector2 pivot = {0.5f, 0.5f}) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Make(art, size, pivot);
    sprite->sortingLayer = SortLayers::Hud;
    sprite->sortingOrder = order;
    return sprite;
}

// Two eyes as wide as they are tall, each with its pupil, two brows (the right one first), the
// mouth with its mood sprites, and the open mouth for talking.
Face* BuildFace(Transform& body, bool moodKeys) {
    // The face drifts about its parent's origin, so its place on the body is the parent's.
    GameObject* anchor = Part("Face Anchor", body, {0, 0.25f, 0});
    GameObject* root = Part("Face", anchor->transform(), {0, 0, 0});
    auto* face = root->AddComponent<Face>();
    face->moodKeys = moodKeys;
    // Small, so that the pupils stay within the eyes for pointers anywhere on the board.
    face->pupilRange = {0.04f, 0.04f};
    for (const float side : {1.0f, -1.0f}) {
        GameObject* eye = Part(side > 0 ? "Right Eye" : "Left Eye", root->transform(), {0.42f * side, 0.2f, 0}, 0.5f);
        Draw(eye, "mascot_eye", {1, 1}, Order::FacePart);
        GameObject* pupil = Part("Pupil", eye->transform(), {0, 0, 0});
        Draw(pupil, "mascot_pupil", {0.5f, 0.5f}, Order::FaceDetail);
        GameObject* brow = Part(side > 0 ? "Right Brow" : "Left Brow", root->transform(), {0.42f * side, 0.62f, 0});
        Draw(brow, "mascot_brow", {0.46f, 0.14f}, Order::FaceDetail);
        face->eyes.push_back(Ref<Transform>(&eye->transform()));
        face->pupils.push_back(Ref<Transform>(&pupil->transform()));
        face->brows.push_back(Ref<Transform>(&brow->transform()));
    }
    GameObject* mouth = Part("Mouth", root->transform(), {0, -0.38f, 0});
    face->mouth = Ref<Transform>(&mouth->transform());
    face->mouthSprite = Ref<SpriteRenderer>(Draw(mouth, "mascot_mouth", {0.8f, 0.4f}, Order::FacePart));
    face->mouthAngry = Sprite::Make("mascot_mouth_angry", {0.8f, 0.4f});
    face->mouthSad = Sprite::Make("mascot_mouth_sad", {0.8f, 0.4f});
    face->mouthHappy = Sprite::Make("mascot_mouth_happy", {0.8f, 0.4f});
    face->mouthOpen = Sprite::Make("mascot_mouth_open", {0.8f, 0.4f});
    GameObject* talk = Part("Open Mouth", root->transform(), {0, -0.4f, 0});
    Draw(talk, "mascot_talk", {0.5f, 0.42f}, Order::Talk);
    face->openMouth = Ref<Transform>(&talk->transform());
    return face;
}

// The balloon pops in with its Appearer; its card and text sit on the visuals that the
// Appearer switches off while it is hidden.
SpeechBubble* BuildBubble(Vector3 position, Face* face) {
    GameObject* root = CreateGameObject("Speech Bubble");
    root->transform().SetPosition(position);
    auto* appearer = root->AddComponent<Appearer>();
    GameObject* visuals = Part("Visuals", root->transform(), {0, 0, 0});
    appearer->visuals = Ref<GameObject>(visuals);
    constexpr Vector2 BalloonSize{9, 3.1f};
    SpriteRenderer* card = Draw(visuals, "speech_bubble", BalloonSize, Order::Bubble);
    GameObject* textObject = Part("Text", visuals->transform(), {0, 0.3f, 0});
    auto* text = textObject->AddComponent<TextRenderer>();
    text->fontSize = 0.4f;
    text->bold = true;
    text->color = BubbleInk;
    text->maxWidth = 8;
    text->sortingLayer = SortLayers::Hud;
    text->sortingOrder = Order::BubbleText;

    // In the balloon's lower right corner, under the message.
    GameObject* cueObject = Part("Continue Cue", visuals->transform(), {3.9f, -0.6f, 0});
    auto* cue = cueObject->AddComponent<TextRenderer>();
    cue->text = SpeechBubble::ContinueText;
    cue->fontSize = 0.31f;
    cue->bold = false;
    cue->color = BubbleInk.WithAlpha(0.75f);
    cue->align = TextAlign::Right;
    cue->sortingLayer = SortLayers::Hud;
    cue->sortingOrder = Order::BubbleText;
    cue->enabled = false;

    auto* bubble = root->AddComponent<SpeechBubble>();
    bubble->textArea = Ref<TextRenderer>(text);
    bubble->continueCue = Ref<TextRenderer>(cue);
    bubble->appearer = Ref<Appearer>(appearer);
    bubble->face = Ref<Face>(face);
    bubble->soundPosition = face->mouth;
    bubble->hiliteColor = Highlight;
    bubble->balloon = Ref<SpriteRenderer>(card);
    bubble->halfWidth = BalloonSize.x / 2 + 0.1f;
    bubble->halfHeight = BalloonSize.y / 2;
    return bubble;
}

} // namespace

MascotParts BuildMascot(const MascotOptions& options) {
    // The face reads its rig at creation, so creation waits until the rig is wired.
    ConstructionScope scope(Engine::Require().scene());
    MascotParts parts;
    GameObject* root = CreateGameObject("Dude");
    root->transform().SetPosition({0, -5, 0});
    auto* anim = root->AddComponent<Animator>();

    // The body rests beyond the edge; the clips bring it in.
    GameObject* body = Part("Body", root->transform(), {0, -1.5f, 0});
    Draw(body, "mascot_body", {2.8f, 2.6f}, Order::Body);
    GameObject* thumb = Part("Hand", body->transform(), {0.95f, -0.35f, 0});
    Draw(thumb, "mascot_hand", {0.6f, 0.8f}, Order::Hand, {0.5f, 0.05f});
    parts.face = BuildFace(body->transform(), options.moodKeys);

    parts.clips = root->AddComponent<DudeClips>();
    parts.clips->anim = Ref<Animator>(anim);
    parts.clips->body = Ref<Transform>(&body->transform());
    parts.clips->hiddenY = -1.5f;
    parts.clips->shownY = 1.3f;
    parts.clips->thumbHand = Ref<Transform>(&thumb->transform());
    parts.clips->handRestAngle = -150;
    parts.clips->handRaisedAngle = -15;

    parts.bubble = BuildBubble(options.bubblePosition, parts.face);

    parts.dude = root->AddComponent<Dude>();
    parts.dude->anim = Ref<Animator>(anim);
    parts.dude->face = Ref<Face>(parts.face);
    parts.dude->bubble = Ref<SpeechBubble>(parts.bubble);
    parts.dude->clips = Ref<DudeClips>(parts.clips);
    parts.dude->main = options.main;
    if (Hand* hand = options.hand) {
        hand->dude = Ref<Dude>(parts.dude);
        // The play scene's coach sits beside the hand and speaks through this mascot.
        if (MascotCoach* coach = hand->gameObject().GetComponent<MascotCoach>()) coach->dude = Ref<Dude>(parts.dude);
    }
    return parts;
}

} // namespace zuno
