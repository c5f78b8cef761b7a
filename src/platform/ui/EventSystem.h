#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/IPointerHandler.h"

namespace zuno {

// Turns the pointer into user-interface events, once per frame in its Update.
//
// One event system works at a time in an engine: Current(), the first one made while none is
// alive; later ones stay idle. A canvas makes one at creation when none is alive (EventSystem::Ensure), on
// a root object of the scene being built, so it goes with that scene and the next scene's
// first canvas makes the next one.
//
// Every frame it finds the object under the pointer: canvases from the top down, and inside a
// canvas the objects from the last drawn back, taking the first active one whose RectTransform
// is a raycast target, contains the pointer and shows an Image or RawImage or handles pointer
// events. The objects receiving events are that object and its ancestors up to the canvas
// that carry an IPointerHandler ("the hover chain"); the deepest of them is the target.
//   - enter / exit: sent when an object joins or leaves the hover chain;
//   - down: to the target when the primary button goes down; the target becomes the pressed
//     object, and the current selection becomes it (or none when it is not a Selectable);
//   - drag: to the pressed object's IDragHandlers on later frames while the button is held;
//   - up: to the pressed object when the button is released, wherever the pointer is;
//   - click: then, when the target under the pointer is still the pressed object.
class EventSystem : public Component {
public:
    // The working event system of the current engine, or nullptr.
    static EventSystem* Current();

    void Awake() override;
    void Update() override;

    // Makes an event system when none is alive.
    static EventSystem* Ensure();

    // The current selection (a focused input field, the last pressed control), or nullptr.
    static GameObject* Selected();
    static void SetSelected(GameObject* selected);

    // The object the pointer would hit at `screen` (before bubbling to a handler), or nullptr.
    static GameObject* Raycast(Vector2 screen);
    // Delivers a click to every pointer handler on `target`, as if it had been clicked.
    static void ExecuteClick(GameObject& target, const PointerEvent& event);

    // The object the last press went down on, while the press lasts.
    GameObject* Pressed() const { return pressed.Get(); }

private:
    void Process();

    std::vector<Ref<GameObject>> hoverChain; // deepest first
    Ref<GameObject> pressed;
    Ref<GameObject> selected;
    Vector2 pressPosition;
};

} // namespace zuno
