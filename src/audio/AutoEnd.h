#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

namespace zuno {

// Sits on the root of every effect template: once the effect's particles have died out, the
// copy hands itself back to the effect manager's queue instead of being destroyed.
class AutoEnd : public Component {
public:
    // The particle system on this object; looked up, never set by hand.
    Ref<ParticleSystem> ps;

    // The effect index of the template this copy was cloned from.
    int GetPool() const { return pool; }
    void SetPool(int index) { pool = index; }

    // Looks the particle system up again (the manager does this before playing a fresh copy).
    void RefreshParticleSystem();

    void Start() override;
    void Update() override;

private:
    int pool = 0;
};

} // namespace zuno
