#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace zuno {

// The components of one kind in one engine, in creation order: how the engine's queries
// (the main camera, the colliders under a circle, the audio sources to sync) find them.
// A component class joins by holding a Membership, which adds it to the current engine's
// list when it is made and takes it out when it is freed; subclasses cannot forget it.
//     class Camera : public Component { ... ComponentList<Camera>::Membership membership{this}; };
// The list keeps destroyed components until the end of the frame frees them; queries skip
// those that are no longer alive. A component made while no engine runs joins no list.
template <class T>
class ComponentList {
public:
    const std::vector<T*>& All() const { return items; }

    // The first one that is alive, active and enabled, or nullptr.
    T* FirstActive() const {
        for (T* c : items)
            if (c->IsAlive() && c->IsActiveAndEnabled()) return c;
        return nullptr;
    }

    // The current engine's list, or nullptr when no engine runs.
    static ComponentList* OfCurrent() {
        Engine* engine = Engine::Current();
        return engine ? &engine->registry().Get<ComponentList>() : nullptr;
    }

    class Membership {
    public:
        explicit Membership(T* component) : list(OfCurrent()), component(component) {
            if (list) list->items.push_back(component);
        }
        ~Membership() {
            if (list) std::erase(list->items, component);
        }
        Membership(const Membership&) = delete;
        Membership& operator=(const Membership&) = delete;

    private:
        ComponentList* list;
        T* component;
    };

private:
    std::vector<T*> items;
};

} // namespace zuno
