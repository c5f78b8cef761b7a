#include "audio/AutoEnd.h"

#include "audio/EffectManager.h"

namespace zuno {

void AutoEnd::RefreshParticleSystem() { ps = Ref(GetComponent<ParticleSystem>()); }

void AutoEnd::Start() { RefreshParticleSystem(); }

void AutoEnd::Update() {
    // Without a particle system there is nothing to wait for, so the copy never returns.
    ParticleSystem* system = ps.Get();
    if (!system || system->StillAlive()) return;
    if (EffectManager* manager = EffectManager::Instance.Get()) manager->ReturnToPool(this);
}

} // namespace zuno
