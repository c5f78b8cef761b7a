#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "audio/AutoEnd.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SingleInstance.h"

namespace zuno {

// The play scene's particle effects, pooled: one queue of inactive copies per effect template.
// Copies are cloned only when a queue is empty, reused first in first out, and never destroyed
// by the manager, so each queue grows to the most copies of its kind ever in use at once.
class EffectManager : public Component, public SingleInstance<EffectManager> {
public:
    // The live manager of the current scene.

    // The effect templates; the position in the list is the effect index.
    std::vector<Prefab<AutoEnd>> effects;

    void Awake() override;

    // Plays effect `effect` at a world position, turned by `angle` degrees about the view axis,
    // as a child of the manager. Returns the copy's object (null for an unknown index).
    GameObject* AddEffect(int effect, Vector3 position, float angle);
    // Switches a finished copy off and queues it behind the others of its kind.
    void ReturnToPool(AutoEnd* obj);

    // How many inactive copies wait in queue `index` (0 for an unknown index).
    std::size_t QueuedCount(int index) const;

private:
    AutoEnd* Get(int index);
    void AddObjects(int index, int count);
    bool IsKnown(int index) const { return index >= 0 && static_cast<std::size_t>(index) < effectPool.size(); }

    std::vector<std::deque<Ref<AutoEnd>>> effectPool;
};

} // namespace zuno
