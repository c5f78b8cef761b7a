#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace zuno {

class GameObject;

// Position, rotation and scale of a game object relative to its parent. World values are
// cached and recomputed lazily when the transform or one of its ancestors changes.
class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner(owner) {}
    ~Transform() override;

    GameObject& gameObject() const { return *owner; }

    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);

    Vector3 Position() const;
    Quaternion Rotation() const;
    // The world scale, exact while no rotated ancestor is scaled unevenly.
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    // Turns the object in its own frame (the rotation is applied after its current one).
    void Rotate(Quaternion q);
    void RotateZ(float degrees) { Rotate(Quaternion::AngleZ(degrees)); }
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return parent; }
    // Re-parents; with worldPositionStays the object keeps its world position, rotation and scale.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children[static_cast<std::size_t>(index)]; }
    const std::vector<Transform*>& Children() const { return children; }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

private:
    void MarkDirty();
    void Refresh() const;
    void DetachFromParent();

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};

    mutable bool dirty = true;
    mutable Vector3 worldPosition{};
    mutable Quaternion worldRotation{};
    mutable Vector3 worldScale{1, 1, 1};

    friend class GameObject;
    friend class Scene;
};

} // namespace zuno
