#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace zuno {

class Component;
class Scene;

// A scene object: a name, a transform, a physics layer, an active flag and its components.
// Objects are created and destroyed through the Scene; handles (Ref) refer to them.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;

    Transform& transform() { return transformPart; }
    const Transform& transform() const { return transformPart; }
    Scene& scene() const { return *owningScene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component. Its creation call runs at once, or at the end of the construction
    // scope that is open (a scene or template being built), once its fields have been set.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its ancestors nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transformPart; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const {
        if (T* c = GetComponent<T>()) return c;
        for (const Transform* child : transformPart.Children()) {
            const GameObject& go = child->gameObject();
            if (!includeInactive && !go.ActiveInHierarchy()) continue;
            if (T* c = go.GetComponentInChildren<T>(includeInactive)) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Survives scene loads (root objects only, like their children with them).
    bool dontDestroyOnLoad = false;

private:
    void Attach(std::unique_ptr<Component> component);
    static bool IsLiveComponent(const Component* c);
    void RefreshActiveInHierarchy();

    Scene* owningScene;
    Transform transformPart{this};
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyed = false;

    friend class Transform;
    friend class Scene;
};

} // namespace zuno
