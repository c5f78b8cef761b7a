/*
 * Keeps each object's cached active state in step with its ancestors, and hands new components to
 * the scene.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace zuno {

GameObject::GameObject(Scene& scene, std::string name) : name(std::move(name)), owningScene(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transformPart.Parent();
    // Reads the parent's cached flag, so parents must be refreshed before children. An active
    // child under an inactive parent gets false.
    activeInHierarchy = activeSelf && (!parent || parent->gameObject().activeInHierarchy);
    for (Transform* child : transformPart.Children()) child->gameObject().RefreshActiveInHierarchy();
}

bool GameObject::IsLiveComponent(const Component* c) { return !c->destroyed; }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and storage are set before registering, so a creation call made from there can already
    // use its object.
    raw->owner = this;
    components.push_back(std::move(component));
    owningScene->Register(raw);
}

} // namespace zuno
