#include "audio/EffectManager.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace zuno {

void EffectManager::Awake() {
    // A second manager in the scene steps aside and leaves the first one in charge.
    if (!ClaimInstance(this)) return;
    effectPool.assign(effects.size(), {});
}

GameObject* EffectManager::AddEffect(int effect, Vector3 position, float angle) {
    AutoEnd* copy = Get(effect);
    if (!copy) return nullptr;
    Transform& t = copy->transform();
    t.SetParent(&transform());
    t.SetPositionAndRotation(position, Quaternion::AngleZ(angle));
    return &copy->gameObject();
}

AutoEnd* EffectManager::Get(int index) {
    if (!IsKnown(index)) return nullptr;
    auto& queue = effectPool[static_cast<std::size_t>(index)];
    // A copy destroyed behind the pool's back reads empty and is dropped from its queue.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) AddObjects(index, 1);
    if (queue.empty()) return nullptr;
    AutoEnd* copy = queue.front().Get();
    queue.pop_front();
    copy->gameObject().SetActive(true);
    copy->RefreshParticleSystem();
    if (ParticleSystem* ps = copy->ps.Get()) ps->Play();
    return copy;
}

void EffectManager::AddObjects(int index, int count) {
    const Prefab<AutoEnd>& prefab = effects[static_cast<std::size_t>(index)];
    if (!prefab) return;
    for (int i = 0; i < count; ++i) {
        AutoEnd* copy = Instantiate(prefab, Vector3::Zero());
        if (!copy) return;
        copy->SetPool(index);
        effectPool[static_cast<std::size_t>(index)].emplace_back(copy);
    }
}

void EffectManager::ReturnToPool(AutoEnd* obj) {
    if (!obj || !IsKnown(obj->GetPool())) return;
    auto& queue = effectPool[static_cast<std::size_t>(obj->GetPool())];
    obj->gameObject().SetActive(false);
    // A copy is never in two places of a queue, even if it is handed back twice.
    if (std::find(queue.begin(), queue.end(), Ref<AutoEnd>(obj)) == queue.end()) queue.emplace_back(obj);
}

std::size_t EffectManager::QueuedCount(int index) const {
    return IsKnown(index) ? effectPool[static_cast<std::size_t>(index)].size() : 0;
}

} // namespace zuno
