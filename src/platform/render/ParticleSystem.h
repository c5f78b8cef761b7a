#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace zuno {

// A value drawn per particle, uniformly from [min, max] (both ends included).
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float both) : min(both), max(both) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour drawn per particle as a random blend between two colours.
struct ColorRange {
    Color min = Color::White(), max = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(Color both) : min(both), max(both) {}
    constexpr ColorRange(Color a, Color b) : min(a), max(b) {}
};

// How a value travels from its start to its end over a particle's life.
enum class ParticleEase {
    Linear,
    OutQuad,
    OutCubic,
    InQuad
};

// A burst: `count` particles at once when the system's clock reaches `time` seconds.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

enum class SimulationSpace {
    World, // particles stay where they were emitted when the object moves
    Local  // particles ride along with the object
};

// One live particle. Positions and rotations are in the simulation space of its system;
// ParticleSystem::WorldPosition/WorldRotation give what the renderer draws.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;            // current size in world units (the sprite is drawn at sprite size × size)
    float rotation = 0;        // degrees about z, positive counter-clockwise
    float angularVelocity = 0; // degrees per second
    Color startColor = Color::White();
    Color color = Color::White(); // current tint, alpha included
};

// A simple 2D particle emitter simulated with the game's scaled time. Emission happens in
// Update, so a system played this frame emits at wherever its object has been placed by then.
// Fields are settings, read every frame; change them before or while playing.
class ParticleSystem : public Renderer {
public:
    // Emission timing.
    float duration = 1;   // seconds of one emission cycle
    bool looping = false; // restart the cycle instead of stopping at its end
    bool playOnAwake = false;
    std::vector<ParticleBurst> bursts;
    float rateOverTime = 0;  // particles per second, spread evenly through the cycle
    int maxParticles = 1000; // emission skips particles beyond this many live ones

    // Start values, drawn per particle.
    FloatRange startLifetime{1};
    FloatRange startSpeed{1};      // world units per second
    FloatRange startSize{0.2f};    // world units
    FloatRange startRotation{0};   // degrees
    FloatRange angularVelocity{0}; // degrees per second
    ColorRange startColor{Color::White()};

    // Shape: particles leave along `direction` (degrees, 0 = +x, 90 = up, in the object's frame)
    // within ±spread/2, starting `radius` out from the centre along their own heading (anywhere
    // inside the circle, or on its edge with emitFromEdge).
    float direction = 90;
    float spread = 360;
    float radius = 0;
    bool emitFromEdge = false;
    bool spreadEvenly = false; // a burst shares the spread out in equal steps instead of at random

    // Forces.
    float gravity = 0; // world units/s², pulls toward -y
    float drag = 0;    // fraction of speed lost per second (exponential)

    // Over life: the start size and start colour are multiplied by these, from start to end.
    float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;
    ParticleEase sizeEase = ParticleEase::Linear;
    Color colorOverLifeStart = Color::White(), colorOverLifeEnd = Color::White();
    ParticleEase colorEase = ParticleEase::Linear;

    SimulationSpace simulationSpace = SimulationSpace::World;

    // Drawing: a null sprite means a round soft dot of diameter `size`. The place in the drawing
    // order is the Renderer's sortingLayer and sortingOrder.
    SpriteRef sprite;

    void Awake() override;
    void Update() override;

    // Restarts the emission cycle (of descendant systems too, by default). Particles already
    // flying keep flying; call Clear first to drop them.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle at once.
    void Clear(bool withChildren = true);

    // Still emitting or holding live particles, counting the active systems on descendant
    // objects. (Named apart from Object::IsAlive, which tells whether the component exists;
    // handles rely on that one.)
    bool StillAlive(bool withChildren = true) const;
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    // The renderer's read-only view: the live particles, oldest first, and where to draw them.
    const std::vector<Particle>& Particles() const { return particles; }
    Vector3 WorldPosition(const Particle& p) const;
    float WorldRotation(const Particle& p) const;
    // One picture per visible particle, oldest first.
    void AppendDraw(DrawList& list) const override;
    // The soft round dot drawn for systems without a sprite of their own.
    static const Sprite& DefaultSprite();

    // Advances the simulation by `dt` seconds (Update does this with the scaled frame time).
    void Simulate(float dt);

private:
    void Emit(int count);
    void EmitBurstsIn(float from, float to);
    void EmitOverTime(float seconds);
    float EvenOffset(int index, int count) const;
    std::vector<ParticleSystem*> ChildSystems() const;

    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    float rateCarry = 0; // fraction of a particle owed by the emission rate
};

} // namespace zuno
