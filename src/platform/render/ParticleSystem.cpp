/*
 * Runs a 2D particle emitter and turns its live particles into picture commands. Each frame Update
 * passes the scaled frame time to Simulate, which first ages and moves the live particles and then
 * walks the emission clock, where timed bursts and the steady rate both end in Emit. AppendDraw
 * reads the result without changing it. Emission state and live particles are separate: stopping
 * leaves particles flying, and clearing leaves the clock running. New particles go to the back and
 * removal keeps the order, so the vector stays oldest first.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"

namespace zuno {

namespace {

// Shortest cycle we simulate; keeps a zero duration from looping forever within one frame.
constexpr float MinCycle = 0.001f;

// Particles are a look only: every draw comes from the cosmetic stream, so the rules' stream
// deals the same letters however many particles fly.
float Draw(const FloatRange& range) {
    if (range.min == range.max) return range.min;
    return Random::Cosmetic().Range(range.min, range.max);
}

Color Draw(const ColorRange& range) {
    if (range.min == range.max) return range.min;
    return Lerp(range.min, range.max, Random::Cosmetic().Value());
}

// Maps life progress from 0 to 1 onto 0 to 1. At t = 0.5 OutQuad gives 0.75, OutCubic 0.875 and
// InQuad 0.25.
float Ease(ParticleEase ease, float t) {
    switch (ease) {
    case ParticleEase::OutQuad: return 1 - (1 - t) * (1 - t);
    case ParticleEase::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case ParticleEase::InQuad: return t * t;
    case ParticleEase::Linear: break;
    }
    return t;
}

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void CollectSystems(const Transform& parent, std::vector<ParticleSystem*>& out) {
    for (const Transform* child : parent.Children()) {
        for (ParticleSystem* ps : child->gameObject().GetComponents<ParticleSystem>()) out.push_back(ps);
        CollectSystems(*child, out);
    }
}

} // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play(bool withChildren) {
    emitting = true;
    cycleTime = 0;
    rateCarry = 0;
    // ChildSystems already lists the whole subtree, so each child gets false; passing true would
    // reach the deeper systems repeatedly.
    if (withChildren)
        for (ParticleSystem* child : ChildSystems()) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    emitting = false;
    if (withChildren)
        for (ParticleSystem* child : ChildSystems()) child->Stop(false);
}

void ParticleSystem::Clear(bool withChildren) {
    particles.clear();
    if (withChildren)
        for (ParticleSystem* child : ChildSystems()) child->Clear(false);
}

bool ParticleSystem::StillAlive(bool withChildren) const {
    if (emitting || !particles.empty()) return true;
    if (!withChildren) return false;
    // A child on a switched-off object is frozen and would keep the effect alive forever.
    for (ParticleSystem* child : ChildSystems())
        if (child->IsActiveAndEnabled() && child->StillAlive(false)) return true;
    return false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform().TransformPoint(p.position);
}

float ParticleSystem::WorldRotation(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.rotation;
    return p.rotation + transform().Rotation().ZDegrees();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;

    // Age, move and fade the live particles; the dead ones leave in the same pass, order kept.
    const float dragFactor = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    // The next free slot. It never runs ahead of i, so the shift toward the front overwrites only
    // particles already copied out.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        // Being exponential, drag alone slows a particle equally in one long step or two half
        // steps; a drag of 2 over 0.5 s leaves about 37 % of the speed.
        p.velocity = p.velocity * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * Mathf::LerpUnclamped(sizeOverLifeStart, sizeOverLifeEnd, Ease(sizeEase, t));
        p.color = Tint(p.startColor, Lerp(colorOverLifeStart, colorOverLifeEnd, Ease(colorEase, t)));
        particles[kept++] = p;
    }
    particles.resize(kept);

    // Emission follows the aging loop, so a stopped system still finishes its particles and a new
    // one keeps age 0 until the next step.
    if (!emitting) return;
    // Walk the emission clock through this frame, wrapping as often as a looping cycle needs.
    const float cycle = std::max(duration, MinCycle);
    float from = cycleTime;
    float to = cycleTime + dt;
    // Example with a looping 1 s cycle, at 0.9 with dt 0.3: the first pass covers 0.9 to 1, `to`
    // drops to 0.2, and the second pass covers 0 to 0.2 and stores 0.2.
    while (true) {
        const float end = std::min(to, cycle);
        EmitBurstsIn(from, end);
        EmitOverTime(end - from);
        if (to < cycle) {
            cycleTime = to;
            return;
        }
        if (!looping) {
            emitting = false;
            cycleTime = cycle;
            return;
        }
        to -= cycle;
        from = 0;
    }
}

// The interval includes `from` but not `to`, so a burst on the border of two frames fires once, in
// the later one. A burst timed at or past the cycle's end never fires.
void ParticleSystem::EmitBurstsIn(float from, float to) {
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::EmitOverTime(float seconds) {
    if (rateOverTime <= 0 || seconds <= 0) return;
    rateCarry += rateOverTime * seconds;
    // At 30 per second and 0.016 s steps the carry goes 0.48, 0.96, 1.44: the third step emits one
    // particle and keeps 0.44.
    const int whole = static_cast<int>(rateCarry);
    rateCarry -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleSystem::Emit(int count) {
    const bool world = simulationSpace == SimulationSpace::World;
    // World particles take on the object's place and turn at birth; local ones start from zero,
    // and WorldPosition and WorldRotation add the transform when they are drawn.
    const Vector3 origin = world ? transform().Position() : Vector3::Zero();
    const float frameTurn = world ? transform().Rotation().ZDegrees() : 0.0f;
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        Particle p;
        // The full count is used even if maxParticles cuts the loop short, so the last directions
        // of an even spread then stay empty.
        const float offset = spreadEvenly ? EvenOffset(i, count) : Draw(FloatRange{-spread * 0.5f, spread * 0.5f});
        const float heading = (direction + frameTurn + offset) * Mathf::Deg2Rad;
        const Vector3 dir{std::cos(heading), std::sin(heading), 0};
        // sqrt spreads the start points evenly over the disc's area.
        const float distance = emitFromEdge || radius <= 0 ? radius : radius * std::sqrt(Random::Cosmetic().Value());
        p.position = origin + dir * distance;
        p.velocity = dir * Draw(startSpeed);
        p.lifetime = std::max(Draw(startLifetime), 1e-4f);
        p.startSize = Draw(startSize);
        p.size = p.startSize * sizeOverLifeStart;
        p.rotation = Draw(startRotation) + frameTurn;
        p.angularVelocity = Draw(angularVelocity);
        p.startColor = Draw(startColor);
        p.color = Tint(p.startColor, colorOverLifeStart);
        particles.push_back(p);
    }
}

float ParticleSystem::EvenOffset(int index, int count) const {
    if (count <= 1) return 0;
    // A full circle would put the last particle on top of the first, so it gets one more step.
    const float steps = spread >= 360 ? static_cast<float>(count) : static_cast<float>(count - 1);
    // Four particles over 90 degrees leave at -45, -15, 15 and 45; over 360 they leave at -180,
    // -90, 0 and 90.
    return -spread * 0.5f + spread * static_cast<float>(index) / steps;
}

std::vector<ParticleSystem*> ParticleSystem::ChildSystems() const {
    std::vector<ParticleSystem*> out;
    CollectSystems(transform(), out);
    return out;
}

const Sprite& ParticleSystem::DefaultSprite() {
    static const Sprite dot = [] {
        Sprite s;
        s.name = "particle dot";
        s.svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#fff" stop-opacity="1"/><stop offset="0.55" stop-color="#fff" stop-opacity="0.85"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
<circle cx="32" cy="32" r="32" fill="url(#g)"/></svg>)svg";
        return s;
    }();
    return dot;
}

void ParticleSystem::AppendDraw(DrawList& list) const {
    const Sprite& art = sprite ? *sprite : DefaultSprite();
    const CameraProjection& view = list.projection();
    for (const Particle& p : particles) {
        if (p.color.a <= 0) continue;
        const Vector2 size = art.size * (p.size * view.pixelsPerUnit);
        if (size.x < 0.5f || size.y < 0.5f) continue;
        DrawCommand& c = list.Add(DrawKind::Picture);
        c.position = view.WorldToScreen(WorldPosition(p)).xy();
        c.size = size;
        c.pivot = art.pivot;
        c.degrees = WorldRotation(p);
        c.color = p.color;
        // The command holds only the address, so the sprite must outlive the list's use of it, as
        // the static default does.
        c.sprite = &art;
        c.fit = PictureFit::Resized;
    }
}

} // namespace zuno
