#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace zuno {

// A template for objects: a builder that makes a complete object tree (at the origin, inside
// the construction scope Instantiate opens) and returns the component of interest on its root.
// References between the parts of a copy point inside that copy by construction.
template <class T>
struct Prefab {
    std::function<T*()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// The world of live objects. Owns every game object in creation order and keeps the flat list
// of components that the frame loop walks.
class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Destroyed objects read as absent at once (handles empty, no calls, no physics) and are
    // freed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // While a construction scope is open, the creation calls (Awake) of new components wait
    // until the outermost scope closes, so builders can set fields first.
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();

    template <class T>
    T* Instantiate(const Prefab<T>& prefab, Vector3 position, Quaternion rotation = {}, Transform* parent = nullptr) {
        BeginConstruction();
        T* made = prefab.build();
        if (made) {
            Transform& root = made->transform();
            if (parent) root.SetParent(parent, false);
            root.SetPositionAndRotation(position, rotation);
        }
        EndConstruction();
        return made;
    }

    // Destroys every root object not marked to survive scene loads.
    void DestroyAllButPersistent();

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    GameObject* Find(const std::string& name) const;
    std::size_t LiveObjectCount() const;

private:
    // Frame steps, which only the engine runs (see Engine::Step for the order).
    void RunStarts();
    void RunUpdates();
    void FreeDestroyed();

    void Register(Component* component);
    void RunAwake(Component* component);
    void DestroyTree(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;
    std::vector<Component*> pendingAwake;
    int constructionDepth = 0;
    bool anyDestroyed = false;

    friend class GameObject;
    friend class Engine;
};

// RAII form of a construction scope.
class ConstructionScope {
public:
    explicit ConstructionScope(Scene& scene) : scene(scene) { scene.BeginConstruction(); }
    ~ConstructionScope() { scene.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Scene& scene;
};

} // namespace zuno
