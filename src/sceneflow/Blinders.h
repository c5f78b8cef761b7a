#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace zuno {

// The two panels that slam shut from the screen's left and right edges to hide a change of
// scene, and open again on the new one. Each panel is laid out with its pivot on its own
// screen edge, so scaling it horizontally between 0 and 1 grows it in from that edge.
class Blinders : public Component {
public:
    Blinders() = default;
    explicit Blinders(float duration) : duration(duration) {}

    Ref<Transform> left;
    Ref<Transform> right;
    bool startsOpen = false;
    bool openAtStart = true;
    const float duration = 0.3f; // of the opening and closing tweens
    bool isOpen = false;

    void Start() override;

    // `silent` moves the panels without the swoosh pair.
    void Close(bool silent = false);
    // Runs whatever the state, so the panels always end open (with the sounds, unless silent).
    void Open(bool silent = false);
    // How long the panels take to close or open, for whatever waits on them.
    float GetDuration() const { return duration; }

private:
    void ScalePanels(Vector3 scale);
};

} // namespace zuno
