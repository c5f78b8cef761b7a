#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"

namespace zuno {

// The mascot's moods, each a set of brow and mouth targets.
enum class Emotion {
    Default,
    Angry,
    Sad,
    Happy,
    Sneaky,
    Shocked,
    Brag
};

// Animates the mascot's face rig: the face drifts toward the pointer and the pupils look at it,
// the eyes blink a little out of step, the mouth breathes, and a mood sets brow and mouth
// targets that the per-frame step eases toward. An open mouth pops in while the mascot talks.
class Face : public Component {
public:
    // The rig, set with the scene. Brow 0 is the right brow, brow 1 the left one.
    std::vector<Ref<Transform>> eyes;
    std::vector<Ref<Transform>> pupils;
    std::vector<Ref<Transform>> brows;
    Ref<Transform> mouth;
    Ref<SpriteRenderer> mouthSprite;
    SpriteRef mouthAngry;
    SpriteRef mouthSad;
    SpriteRef mouthHappy;
    SpriteRef mouthOpen;
    Ref<Transform> openMouth;

    float blinkSpeed = 0.15f;
    float blinkDelay = 3;
    float derpiness = 0.1f;
    Vector2 faceRange{0.05f, 0.11f};
    Vector2 pupilRange{0.2f, 0.2f};
    // The farthest a pupil moves from its eye's centre, in the eye's own units: inside the eye
    // white's inner edge however far away the pointer is (and so in a blink too).
    float pupilReach = 0.18f;
    float mouthCloseChange = 0.5f;
    float mouthSpeed = 1;
    Vector3 mouthRange{0.1f, 0.1f, 1};
    float browRange = 0.05f;
    float lookSpeed = 1;
    float emoteSpeed = 0.05f;
    // The number keys 1 to 7 try the moods; a development aid that release builds leave off.
    bool moodKeys = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Emote(Emotion emotion);
    void Emote(Emotion emotion, Emotion next, float delay);
    // Shows the open mouth for `closeAfter` seconds; ignored while it is showing or closing.
    void OpenMouth(float closeAfter);
    void RotateBrows(float left, float right);
    void MoveBrows(float left, float right);
    void ResetBrows();
    void ChangeMouth(const SpriteRef& sprite);

    bool OpenInProgress() const { return openInProgress; }
    Vector3 MouthScaler() const { return mouthScaler; }
    Vector3 MouthPos() const { return mouthPos; }
    // Where brow i is eased toward: offset from its rest position and angle from its rest angle.
    Vector3 BrowTargetOffset(std::size_t i) const { return browsTargetPosition[i] - browsOriginalPosition[i]; }
    float BrowTargetTurn(std::size_t i) const { return browsTargetAngle[i] - browsOriginalAngle[i]; }

private:
    void DoNextEmote();
    void CloseMouth();
    void RaiseBrows();
    void ChangeMouth(const SpriteRef& sprite, Vector3 scale, Vector3 pos);
    void Blink();
    void ScheduleBlink();
    void Look(float dt);
    void EaseBrows(float dt);
    void EaseMouth(float dt);
    void ReadMoodKeys();
    bool HasBrows() const { return brows.size() >= 2; }

    Ref<Camera> cam;
    std::vector<Vector3> browsOriginalPosition;
    std::vector<Vector3> browsTargetPosition;
    std::vector<float> browsOriginalAngle;
    std::vector<float> browsTargetAngle;
    Vector3 mouthOrignalScale{1, 1, 1};
    Vector3 mouthOriginalPos;
    SpriteRef mouthDefault;
    Vector3 mouthScaler{1, 1, 1};
    Vector3 mouthPos;
    float mouthScale = 1;
    float browDir = 1;
    Emotion nextEmotion = Emotion::Default;
    Vector3 openMouthSize{1, 1, 1};
    bool openInProgress = false;
};

} // namespace zuno
