#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"

namespace zuno {

class DudeClips;
class Face;
class SpeechBubble;

// The one-time tutorial steps, in the order the mascot knows them.
enum class Tutorial {
    Intro,
    Word,
    Multiplier,
    Three,
    MultiReset,
    HiScore,
    BigRound
};

// The mascot: pops up from the bottom or top edge of the view, reacts to the player's words and
// teaches the game in seven one-time tutorial steps shown in its speech bubble. While a step is
// pending (HasSomething) the play driver waits on it and deals no block; closing the message ends
// the wait.
class Dude : public Component {
public:
    // The body's animation; bool parameters "show" and "thumb".
    Ref<Animator> anim;
    Ref<Face> face;
    Ref<SpeechBubble> bubble;
    // The body's clips, told how high the body may rise under the balloon (optional).
    Ref<DudeClips> clips;
    // This mascot asks for the introduction on its first frame.
    bool main = false;
    // How far above the view's bottom edge the balloon's place is reckoned from (see DudeClips).
    float bottomInset = 0;
    // The highest the balloon's top may reach, so that it stays clear of a line the player reads
    // above it (the definitions, upright); none by default.
    float bubbleCeiling = 1e9f;
    // The world rectangles of the controls the mascot must not come up behind (the play menu's
    // buttons): a reaction over one stands on top of it. Unset means none.
    std::function<std::vector<Rect>()> keepClear;
    // An observer that changes nothing: told each step at the moment it is accepted.
    std::function<void(Tutorial)> onTutorialAccepted;

    static const std::string ShowParameter;
    static const std::string ThumbParameter;

    void Start() override;
    void Update() override;

    // Asks for a tutorial step; refused when seen before or while another one is pending.
    virtual void ShowTutorial(Tutorial tut);
    // Pops up at horizontal position x (from the bottom edge when `down`) to react to a word.
    virtual void NiceAt(float x, bool down, bool veryNice);
    void ShowAt(float x, bool down, bool thumb);
    // Goes away; a pending tutorial step is over, and with it the play driver's wait.
    void Hide();
    // True while a tutorial step is pending; the play driver deals the next block once it is not.
    virtual bool HasSomething() const { return willTutorial; }
    void MoveSound();

    bool Showing() const { return showing; }
    // The preference key that marks a step as seen: "Tutorial" and the step's name.
    static std::string GetTutorialName(Tutorial tut);
    // The step's enumerator name, e.g. "MultiReset".
    static const char* StepName(Tutorial tut);
    // The step's first and second message (the second may be empty).
    static const char* FirstMessage(Tutorial tut);
    static const char* SecondMessage(Tutorial tut);

private:
    void ShowBubble(const std::string& message, const std::string& secondMessage);
    float PlaceBubble();
    float InView(float x) const;
    // The top of the highest control under a body standing at x on the bottom edge.
    float StandOn(float x) const;
    // Half the body's width with a small margin.
    static constexpr float BodyHalfWidth = 1.5f;
    static constexpr float BodyHalfHeight = 1.3f;
    // How far the body's top may reach into the balloon's lower edge.
    static constexpr float HeadUnderBalloon = 0.3f;
    void OnPress();
    Vector3 MouthPosition() const;

    bool showing = false;
    bool willTutorial = false;
    Vector3 bubbleHome{0, 0, 0};
    // The view the balloon was last placed for: its centre and its half extents.
    struct View {
        float x = 0, y = 0, halfWidth = 0, halfHeight = 0;
        bool operator==(const View&) const = default;
    };
    View placedFor;
    View ViewNow() const;
};

} // namespace zuno
