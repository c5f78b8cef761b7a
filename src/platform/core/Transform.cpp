/*
 * Treats the local values as the truth and derives the world values from them on demand. Setters
 * mark the transform and its descendants dirty; world getters call Refresh, which brings the
 * ancestors up to date first. World setters convert their input into the parent's space and store
 * it as local values.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace zuno {

namespace {
// A zero scale (a panel popped to nothing) must not turn child positions into infinities.
float SafeDivide(float v, float s) { return s == 0.0f ? 0.0f : v / s; }
// Works per axis: (6, 4, 2) divided by (2, 0, 1) gives (3, 0, 2).
Vector3 SafeDivide(Vector3 v, Vector3 s) { return {SafeDivide(v.x, s.x), SafeDivide(v.y, s.y), SafeDivide(v.z, s.z)}; }
} // namespace

// Children that outlive this transform become roots instead of keeping a dangling parent pointer.
Transform::~Transform() {
    DetachFromParent();
    for (Transform* child : children) child->parent = nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation = q;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    // A dirty transform always has dirty descendants, so the walk can stop early.
    if (dirty) return;
    dirty = true;
    for (Transform* child : children) child->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty) return;
    if (parent) {
        // Refreshing the parent first means a clean transform never sits below a dirty one, which
        // is the rule MarkDirty's early return depends on.
        parent->Refresh();
        worldRotation = parent->worldRotation * localRotation;
        worldScale = Vector3::Scale(parent->worldScale, localScale);
        // With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 10 + 2 * 3 = 16.
        worldPosition =
            parent->worldPosition + parent->worldRotation * Vector3::Scale(parent->worldScale, localPosition);
    } else {
        worldRotation = localRotation;
        worldScale = localScale;
        worldPosition = localPosition;
    }
    dirty = false;
}

Vector3 Transform::Position() const {
    Refresh();
    return worldPosition;
}

Quaternion Transform::Rotation() const {
    Refresh();
    return worldRotation;
}

Vector3 Transform::LossyScale() const {
    Refresh();
    return worldScale;
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p); }

// Cancels the parent's world rotation so that parent times local gives q again.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent ? (parent->Rotation().Inverse() * q).Normalized() : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Normalizing after each turn keeps rounding errors from building up over many small turns.
void Transform::Rotate(Quaternion q) { SetLocalRotation((localRotation * q).Normalized()); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    Refresh();
    return worldPosition + worldRotation * Vector3::Scale(worldScale, local);
}

// Undoes TransformPoint in reverse order: offset, rotation, then scale. An axis with zero world
// scale comes back as 0, so the original point cannot be recovered there.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Refresh();
    return SafeDivide(worldRotation.Inverse() * (world - worldPosition), worldScale);
}

void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return; // would make a cycle
    // The world values must be read before the link is cut, because they depend on the old parent.
    const Vector3 p = Position();
    const Quaternion r = Rotation();
    const Vector3 s = LossyScale();
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    dirty = false; // force MarkDirty to reach the children
    MarkDirty();
    if (worldPositionStays) {
        if (parent) {
            // A world scale of 6 under a parent scaled by 2 becomes a local scale of 3. When
            // worldPositionStays is false the local values stay untouched, so the object takes its
            // place relative to the new parent.
            const Vector3 ps = parent->LossyScale();
            localScale = SafeDivide(s, ps);
            localRotation = (parent->Rotation().Inverse() * r).Normalized();
            localPosition = parent->InverseTransformPoint(p);
        } else {
            localScale = s;
            localRotation = r;
            localPosition = p;
        }
        MarkDirty();
    }
    // Runs last, when the new link and the local values are in place.
    owner->RefreshActiveInHierarchy();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

} // namespace zuno
