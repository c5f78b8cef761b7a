#include "mascot/Dude.h"

#include <algorithm>

#include "audio/PlaySound.h"
#include "mascot/DudeClips.h"
#include "mascot/Face.h"
#include "mascot/SpeechBubble.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "presentation/PreferenceKeys.h"

namespace zuno {

namespace {

struct Step {
    const char* name;
    const char* first;
    const char* second;
};

// Indexed by Tutorial.
constexpr Step Steps[] = {
    {"Intro", "Hi I'm (Zuno)! I'll guide you how to play this game...",
     "Drag the (tetrominos) to the board and form (words)!"},
    {"Word", "You get (more points) the (more letters) are removed at once!", ""},
    {"Multiplier", "Every time you don't form a word, the (multiplier) increases!", ""},
    {"Three", "Only words with (three letters) and up are counted!", ""},
    {"MultiReset", "When you form a (word), your (multiplier) will (reset)!",
     "You can use this as kind of a (risk) vs. (reward) tactic!"},
    {"HiScore", "(Good), you're already (doing better) than your previous best!", ""},
    {"BigRound", "(Wow)! That was a (majestic play). You're really getting the hang of this.", ""},
};

const Step& StepOf(Tutorial tut) { return Steps[static_cast<int>(tut)]; }

bool Seen(Tutorial tut) { return Preferences::HasKey(Dude::GetTutorialName(tut)); }

} // namespace

const std::string Dude::ShowParameter = "show";
const std::string Dude::ThumbParameter = "thumb";

std::string Dude::GetTutorialName(Tutorial tut) {
    return std::string(PreferenceKeys::TutorialPrefix) + StepOf(tut).name;
}
const char* Dude::StepName(Tutorial tut) { return StepOf(tut).name; }
const char* Dude::FirstMessage(Tutorial tut) { return StepOf(tut).first; }
const char* Dude::SecondMessage(Tutorial tut) { return StepOf(tut).second; }

void Dude::Start() {
    if (!RequireFields({{"anim", anim}, {"face", face}, {"bubble", bubble}})) return;
    bubbleHome = bubble->transform().Position();
    if (main) ShowTutorial(Tutorial::Intro);
}

void Dude::Update() {
    // A phone turned while the balloon is up: lay it out again for the new view, mascot under it.
    if (const SpeechBubble* b = bubble.Get(); b && b->Shown() && ViewNow() != placedFor) {
        const float x = PlaceBubble();
        const Vector3 at = transform().Position();
        transform().SetPosition({x, at.y, at.z});
    }
    if (showing && (Input::AnyKeyDown() || Input::PrimaryDown())) OnPress();
    // While a message is up, the next press is the reader's and nothing else's.
    if (showing) Input::ClaimPresses();
}

// One press finishes the typing, the next shows the second message or closes the tutorial.
void Dude::OnPress() {
    if (!bubble->done) {
        bubble->SkipMessage();
    } else if (bubble->QueCount() > 0) {
        bubble->PopMessage();
    } else {
        bubble->Hide();
        showing = false;
        Hide();
    }
}

void Dude::ShowTutorial(Tutorial tut) {
    if (Seen(tut) || willTutorial) return;
    if (tut == Tutorial::Multiplier && !Seen(Tutorial::Word) && !Seen(Tutorial::Three)) return;
    if (tut == Tutorial::MultiReset && !Seen(Tutorial::Multiplier)) return;
    willTutorial = true;
    // Seen from now on, even if the game closes before the message is read.
    Preferences::SetInt(GetTutorialName(tut), 1);
    if (onTutorialAccepted) onTutorialAccepted(tut);
    const std::string first = FirstMessage(tut);
    const std::string second = SecondMessage(tut);
    WaitAndDo(1.2f, [this, first, second] { ShowBubble(first, second); });
}

void Dude::ShowBubble(const std::string& message, const std::string& secondMessage) {
    ShowAt(PlaceBubble(), true, false);
    WaitAndDo(0.5f, [this, message, secondMessage] {
        showing = true;
        bubble->ShowMessage(message, true);
        if (!secondMessage.empty()) bubble->QueMessage(secondMessage);
    });
}

// The balloon stays whole on screen and over the mascot: on a view that reaches below y = -5 it
// moves down with the bottom edge, and on a narrow or off-centre one (a phone held upright) it
// moves sideways just enough to fit. Returns the x the mascot rises at, under the balloon; on a
// plain 16:9 view that is 0 and the balloon stays where it was built.
Dude::View Dude::ViewNow() const {
    const Camera* cam = Camera::Main();
    if (!cam) return {};
    const Vector3 centre = cam->transform().Position();
    return {centre.x, centre.y, cam->HalfWidth(), cam->VisibleHalfHeight()};
}

float Dude::PlaceBubble() {
    const Camera* cam = Camera::Main();
    placedFor = ViewNow();
    if (!cam) return bubbleHome.x;
    const Vector3 centre = cam->transform().Position();
    const float halfWidth = cam->HalfWidth();
    bubble->FitTo(cam->Projection().pixelsPerUnit, 2 * halfWidth);
    const float bottom = centre.y - cam->VisibleHalfHeight() + bottomInset;
    const float room = halfWidth - bubble->halfWidth;
    const float x = room <= 0 ? centre.x : std::clamp(bubbleHome.x, centre.x - room, centre.x + room);
    const float y = std::min(bubbleHome.y + std::min(0.0f, bottom + 5), bubbleCeiling - bubble->halfHeight);
    bubble->transform().SetPosition({x, y, bubbleHome.z});
    // The mascot peeks up under its balloon, its head a little behind the balloon's tail.
    if (DudeClips* body = clips.Get()) {
        body->topLimit = y - bubble->halfHeight + HeadUnderBalloon;
        body->standOn = -1e9f;
    }
    return x;
}

// The play driver mirrors a word's x about 0, the middle of a 16:9 view; a view centred elsewhere
// (a phone held upright) mirrors it about its own middle, and the whole body stays in sight.
float Dude::InView(float x) const {
    const Camera* cam = Camera::Main();
    if (!cam) return x;
    const float centre = cam->transform().Position().x;
    const float room = cam->HalfWidth() - BodyHalfWidth;
    const float mirrored = x + 2 * centre;
    return room <= 0 ? centre : std::clamp(mirrored, centre - room, centre + room);
}

float Dude::StandOn(float x) const {
    float top = -1e9f;
    const Camera* cam = Camera::Main();
    if (!keepClear || !cam) return top;
    // Only controls within the body's height of the bottom edge are in its way.
    const float bottom = cam->transform().Position().y - cam->VisibleHalfHeight();
    const float reach = bottom + 2 * BodyHalfHeight;
    for (const Rect& r : keepClear())
        if (r.x < x + BodyHalfWidth && r.x + r.width > x - BodyHalfWidth && r.y < reach)
            top = std::max(top, r.y + r.height);
    return top;
}

void Dude::ShowAt(float x, bool down, bool thumb) {
    transform().SetPosition({x, down ? -5.0f : 5.0f, 0});
    // From the top edge the mascot hangs upside down.
    transform().SetLocalScale({1, down ? 1.0f : -1.0f, 1});
    anim->SetBool(ThumbParameter, thumb);
    anim->SetBool(ShowParameter, true);
    Invoke("MoveSound", 0.2f, [this] { MoveSound(); });
}

void Dude::NiceAt(float x, bool down, bool veryNice) {
    const float at = InView(x);
    // A reaction has no balloon to keep under, and it never hides a control the player needs.
    if (DudeClips* body = clips.Get()) {
        body->topLimit = 1e9f;
        body->standOn = down ? StandOn(at) : -1e9f;
    }
    ShowAt(at, down, veryNice);
    WaitAndDo(0.5f, [this, veryNice] {
        // The face may have no mouth rig.
        const Transform* m = face->mouth.Get();
        const Vector3 at = m ? m->Position() : transform().Position();
        if (veryNice)
            PlaySound(Sound::Cheer, at, 2);
        else
            PlaySound(ReactionSounds, at, 2);
        face->OpenMouth(0.3f);
    });
    Invoke("Hide", veryNice ? 1.2f : 0.8f, [this] { Hide(); });
}

// Closing a pending step ends the play driver's wait; the mascot itself deals nothing.
void Dude::Hide() {
    willTutorial = false;
    anim->SetBool(ThumbParameter, false);
    anim->SetBool(ShowParameter, false);
    Invoke("MoveSound", 0.2f, [this] { MoveSound(); });
}

void Dude::MoveSound() {
    const Vector3 at = transform().Position();
    PlaySwooshPair(at);
    if (Random::Cosmetic().Value() < 0.5f) PlaySound(BabbleSounds, MouthPosition(), 2);
}

Vector3 Dude::MouthPosition() const {
    const SpriteRenderer* sprite = face->mouthSprite.Get();
    return sprite ? sprite->transform().Position() : transform().Position();
}

} // namespace zuno
