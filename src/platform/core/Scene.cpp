/*
 * Takes game objects and components from creation to release. A new component enters the flat list
 * through Register, gets Awake at once or when the outermost construction scope closes, then Start
 * and Update from the frame passes. Destroying only sets flags and runs OnDestroy, so raw pointers
 * held by a running pass stay valid until FreeDestroyed erases the marked entries.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace zuno {

Scene::~Scene() {
    for (auto& object : objects)
        if (!object->transform().Parent()) DestroyTree(object.get());
    // These are raw pointers to components that the objects own, so they go before the objects do.
    components.clear();
    // Children first, so no transform outlives the parent it points at.
    while (!objects.empty()) objects.pop_back();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = objects.back().get();
    if (parent) object->transform().SetParent(parent, false);
    return object;
}

void Scene::Register(Component* component) {
    components.push_back(component);
    if (constructionDepth > 0)
        pendingAwake.push_back(component);
    else
        RunAwake(component);
}

void Scene::RunAwake(Component* component) {
    // A component destroyed while its scope was still open never wakes, and Destroy then skips its
    // OnDestroy too.
    if (component->destroyed || component->awoken) return;
    component->awoken = true;
    component->Awake();
}

// With two nested scopes the first close takes the depth from 2 to 1 and returns; only the step to
// 0 wakes anything. The list is swapped out first because an Awake may open a scope of its own and
// fill pendingAwake again.
void Scene::EndConstruction() {
    if (constructionDepth == 0 || --constructionDepth > 0) return;
    std::vector<Component*> ready;
    ready.swap(pendingAwake);
    for (Component* c : ready) RunAwake(c);
}

// Setting the flag first makes a repeated call from an OnDestroy return at once. The child list is
// copied because such a callback may re-parent children during the walk. Components of children
// get OnDestroy before those of their parent.
void Scene::DestroyTree(GameObject* object) {
    if (object->destroyed) return;
    object->destroyed = true;
    anyDestroyed = true;
    const auto children = object->transform().Children();
    for (Transform* child : children) DestroyTree(&child->gameObject());
    for (auto& c : object->components) Destroy(c.get());
    object->transform().MarkDestroyed();
    object->MarkDestroyed();
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed) return;
    DestroyTree(object);
    // Leave the live hierarchy at once; the memory goes at the end of the frame.
    object->transform().DetachFromParent();
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed) return;
    component->destroyed = true;
    anyDestroyed = true;
    // Routines and delayed calls stop before OnDestroy runs, and the component's memory stays
    // until FreeDestroyed.
    if (Engine* engine = Engine::Current()) engine->scheduler().StopAll(component);
    if (component->awoken) component->OnDestroy();
    component->MarkDestroyed();
}

// An inactive component is passed over and tried again on the next pass. Access goes by index
// because a Start may grow the vector and move its storage.
void Scene::RunStarts() {
    // Components created by a Start get theirs in the same pass.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->started || c->destroyed || !c->awoken || !c->IsActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
    }
}

void Scene::RunUpdates() {
    // Components created during this pass wait for their first frame.
    const std::size_t count = components.size();
    // If 10 components exist and the third creates two more, the loop still ends after the tenth.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c->started || c->destroyed || !c->IsActiveAndEnabled()) continue;
        c->Update();
    }
}

void Scene::FreeDestroyed() {
    if (!anyDestroyed) return;
    anyDestroyed = false;
    // Both raw lists are pruned while the components still exist, since the test reads their
    // destroyed flag.
    std::erase_if(components, [](const Component* c) { return c->destroyed; });
    std::erase_if(pendingAwake, [](const Component* c) { return c->destroyed; });
    for (auto& object : objects) {
        if (object->destroyed) continue;
        std::erase_if(object->components, [](const std::unique_ptr<Component>& c) { return c->destroyed; });
    }
    // Parents and children may be freed in either order, as a transform's destructor cuts its
    // links in both directions.
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

// Roots are collected first because an OnDestroy may create objects and so grow the list being
// walked. Only a root's own mark counts: a marked child goes with its unmarked root.
void Scene::DestroyAllButPersistent() {
    std::vector<GameObject*> roots;
    for (auto& object : objects)
        if (!object->destroyed && !object->transform().Parent() && !object->dontDestroyOnLoad)
            roots.push_back(object.get());
    for (GameObject* root : roots) Destroy(root);
}

// Scans in creation order, so the oldest live object wins among equal names.
GameObject* Scene::Find(const std::string& name) const {
    for (auto& object : objects)
        if (!object->destroyed && object->name == name) return object.get();
    return nullptr;
}

std::size_t Scene::LiveObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return !o->destroyed; }));
}

} // namespace zuno
