/*
 * Builds the particle effects entirely in code and hands them out as templates in effect-index
 * order. Each builder makes a root system, hangs any further systems under it so they move as one
 * object, and returns the AutoEnd placed on the root. The helpers set shared defaults first and
 * the builders then override single fields, so the order of assignments matters. Layers within an
 * effect are stacked by small offsets from EffectOrder.
 */
#include "content/effects/Effects.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace zuno {

namespace {

// Effects draw above the board and its tiles.
constexpr int EffectOrder = 100;

// Friendly saturated colours for the effects.
constexpr Color Sunshine = Color::Rgb(255, 221, 87);
constexpr Color Tangerine = Color::Rgb(255, 138, 61);
constexpr Color Coral = Color::Rgb(255, 94, 98);
constexpr Color Cream = Color::Rgb(255, 246, 214);
constexpr Color Sky = Color::Rgb(120, 214, 255);
constexpr Color Mint = Color::Rgb(132, 244, 200);

// A one-shot system with everything off, on a new object under `parent` (the root when null).
ParticleSystem* AddSystem(const std::string& name, Transform* parent, float duration) {
    // The caller sets at least the sprite, lifetime, size and a burst or rate; speed is zeroed
    // here, so a system stays still unless its builder gives it one.
    auto* ps = CreateGameObject(name, parent)->AddComponent<ParticleSystem>();
    ps->duration = duration;
    ps->startSpeed = 0;
    ps->sortingOrder = EffectOrder;
    return ps;
}

// Fades to clear along an ease-out: bright at first, gone softly.
void FadeOut(ParticleSystem* ps, Color endTint = Color::White()) {
    // Also sets the colour ease, so a builder that wants another ease must assign it after this
    // call. With the quadratic ease-out, three quarters of the fade is done at half of the
    // lifetime, leaving about a quarter of the opacity.
    ps->colorOverLifeStart = Color::White();
    ps->colorOverLifeEnd = endTint.WithAlpha(0);
    ps->colorEase = ParticleEase::OutQuad;
}

// A single particle that sits still and grows: flashes, rings and glows.
void OneStill(ParticleSystem* ps, SpriteRef sprite, float lifetime, float size, float grow) {
    // One burst at time 0 with one particle.
    ps->bursts = {{0, 1}};
    ps->sprite = std::move(sprite);
    ps->startLifetime = lifetime;
    ps->startSize = size;
    ps->sizeOverLifeStart = 1;
    // The growth is a factor on the start size: the explosion's ring starts at 0.7 and ends at 0.7
    // × 3.4 = 2.38 units.
    ps->sizeOverLifeEnd = grow;
    ps->sizeEase = ParticleEase::OutCubic;
}

// Goes on the root only, since the other systems are its children; its return value is what a
// template of AutoEnd must yield.
AutoEnd* Finish(ParticleSystem* root) { return root->gameObject().AddComponent<AutoEnd>(); }

AutoEnd* BuildExplosion() {
    // Sparks fly out fast and brake hard, which reads as a punchy ease-out.
    ParticleSystem* sparks = AddSystem("Explosion", nullptr, 0.1f);
    Transform* root = &sparks->transform();
    sparks->bursts = {{0, 24}};
    sparks->sprite = Sprite::Make("particle_dot");
    sparks->startLifetime = {0.35f, 0.7f};
    sparks->startSpeed = {4, 9};
    // Drag works against the start speed of 4 to 9, so the sparks cover most of their distance
    // early.
    sparks->drag = 4.5f;
    sparks->gravity = 2;
    sparks->radius = 0.2f;
    sparks->startSize = {0.2f, 0.38f};
    sparks->sizeOverLifeEnd = 0.25f;
    sparks->startColor = {Sunshine, Tangerine};
    FadeOut(sparks, Coral);
    sparks->sortingOrder = EffectOrder + 2;

    ParticleSystem* flash = AddSystem("Flash", root, 0.1f);
    // Grows from 1.5 to 3.3 units in 0.22 s, so it is gone before the shortest-lived spark at 0.35
    // s.
    OneStill(flash, Sprite::Make("particle_dot"), 0.22f, 1.5f, 2.2f);
    flash->startColor = Cream.WithAlpha(0.9f);
    FadeOut(flash, Sunshine);
    flash->sortingOrder = EffectOrder + 1;

    ParticleSystem* ring = AddSystem("Ring", root, 0.1f);
    OneStill(ring, Sprite::Make("particle_ring"), 0.4f, 0.7f, 3.4f);
    ring->startColor = Sunshine;
    FadeOut(ring, Tangerine);
    ring->sortingOrder = EffectOrder + 3;

    ParticleSystem* stars = AddSystem("Stars", root, 0.1f);
    // The stars come 0.05 s after the other pieces and live up to 0.8 s, so the last can vanish at
    // 0.85 s, which makes them the longest-lasting part of the effect.
    stars->bursts = {{0.05f, 6}};
    stars->sprite = Sprite::Make("particle_star");
    stars->startLifetime = {0.5f, 0.8f};
    stars->startSpeed = {1.5f, 3.2f};
    stars->drag = 3;
    stars->startSize = {0.25f, 0.42f};
    stars->sizeOverLifeEnd = 0;
    stars->sizeEase = ParticleEase::InQuad;
    stars->startRotation = {0, 90};
    stars->angularVelocity = {-240, 240};
    stars->startColor = {Color::White(), Sunshine};
    FadeOut(stars);
    stars->sortingOrder = EffectOrder + 4;
    return Finish(sparks);
}

// A single system with no children. Its order of 105 puts the shards above all layers of the
// explosion, whose highest is 104.
AutoEnd* BuildShards() {
    // Flung mostly upward and left to fall; the caller's random turn scatters the fan.
    ParticleSystem* shards = AddSystem("Shards", nullptr, 0.1f);
    shards->bursts = {{0, 7}};
    shards->sprite = Sprite::Make("particle_shard");
    shards->direction = 90;
    shards->spread = 150;
    shards->radius = 0.25f;
    shards->startLifetime = {0.7f, 1.0f};
    shards->startSpeed = {2.2f, 4};
    shards->gravity = 11;
    shards->drag = 0.6f;
    shards->startSize = {0.18f, 0.32f};
    shards->sizeOverLifeEnd = 0.5f;
    shards->startRotation = {0, 360};
    // The range spans zero, so some shards spin one way and some the other.
    shards->angularVelocity = {-600, 600};
    shards->startColor = {Sunshine, Coral};
    // Hold full colour, then drop away late.
    shards->colorOverLifeEnd = Color::White().WithAlpha(0);
    // FadeOut is not used because its ease would dim the shards at once. With the quadratic
    // ease-in only a quarter of the fade is done at half of the lifetime, so about three quarters
    // of the opacity remains.
    shards->colorEase = ParticleEase::InQuad;
    shards->sortingOrder = EffectOrder + 5;
    return Finish(shards);
}

// The glow is the root and lasts 2.5 s; the sparkles are timed to finish with it, so changing one
// length means changing the other.
AutoEnd* BuildMark() {
    // A gentle halo that warms up over the explosion delay, so the pop feels anticipated.
    ParticleSystem* glow = AddSystem("Mark", nullptr, 0.1f);
    Transform* root = &glow->transform();
    OneStill(glow, Sprite::Make("particle_dot"), 2.5f, 1.5f, 1.25f);
    // Must follow OneStill, which sets a cubic ease-out; linear growth from 1.5 to 1.875 units
    // stays steady over the whole wait.
    glow->sizeEase = ParticleEase::Linear;
    glow->startColor = Sunshine;
    // Opacity rises from 0.3 to 0.6 instead of fading, so the glow is at its strongest when its
    // lifetime ends.
    glow->colorOverLifeStart = Color::White().WithAlpha(0.3f);
    glow->colorOverLifeEnd = Tangerine.WithAlpha(0.6f);
    glow->sortingOrder = EffectOrder;

    // Emission stops at 1.8 s and a sparkle lives at most 0.7 s, so the last is gone by 2.5 s,
    // together with the glow. At 8 a second, that is about 14 sparkles on top of the 3 in the
    // opening burst.
    ParticleSystem* sparkles = AddSystem("Sparkles", root, 1.8f);
    sparkles->rateOverTime = 8;
    sparkles->bursts = {{0, 3}};
    sparkles->sprite = Sprite::Make("particle_star");
    sparkles->radius = 0.6f;
    sparkles->startLifetime = {0.45f, 0.7f};
    sparkles->startSpeed = {0.1f, 0.35f};
    sparkles->gravity = -0.4f; // drifts upward
    sparkles->startSize = {0.22f, 0.34f};
    sparkles->sizeOverLifeEnd = 0;
    sparkles->sizeEase = ParticleEase::InQuad;
    sparkles->startRotation = {0, 90};
    sparkles->angularVelocity = {90, 200};
    sparkles->startColor = {Color::White(), Cream};
    FadeOut(sparkles, Sunshine);
    // Replaces the ease FadeOut has just set; placed before that call it would be lost.
    sparkles->colorEase = ParticleEase::InQuad;
    sparkles->sortingOrder = EffectOrder + 1;
    return Finish(glow);
}

// Dots and ring are both over within 0.38 s. The ring draws at 100, behind the dots at 101.
AutoEnd* BuildPulse() {
    // Dots start evenly round the tile's edge and brake as they spread: a quick ripple.
    ParticleSystem* dots = AddSystem("Pulse", nullptr, 0.1f);
    Transform* root = &dots->transform();
    dots->bursts = {{0, 12}};
    dots->sprite = Sprite::Make("particle_dot");
    // Twelve dots spread evenly stand 30 degrees apart, and starting on the edge of the 0.45
    // radius puts them just inside the border of a one-unit tile.
    dots->spreadEvenly = true;
    dots->radius = 0.45f;
    dots->emitFromEdge = true;
    dots->startLifetime = {0.32f, 0.38f};
    dots->startSpeed = 2.4f;
    dots->drag = 6;
    dots->startSize = 0.22f;
    dots->sizeOverLifeEnd = 0.3f;
    dots->sizeEase = ParticleEase::OutQuad;
    dots->startColor = {Sky, Mint};
    FadeOut(dots);
    dots->sortingOrder = EffectOrder + 1;

    ParticleSystem* ring = AddSystem("Ring", root, 0.1f);
    OneStill(ring, Sprite::Make("particle_ring"), 0.3f, 0.95f, 1.7f);
    ring->startColor = Color::White().WithAlpha(0.7f);
    FadeOut(ring, Sky);
    ring->sortingOrder = EffectOrder;
    return Finish(dots);
}

} // namespace

// Nothing is built here: each slot gets a builder function that runs when its template is used.
// Slots are filled by effect index, so the order of the put calls is free, and an effect without a
// call would keep an empty template.
std::vector<Prefab<AutoEnd>> MakeEffectTemplates() {
    std::vector<Prefab<AutoEnd>> templates(EffectCount);
    auto put = [&templates](Effect effect, AutoEnd* (*build)()) {
        templates[static_cast<std::size_t>(EffectIndex(effect))] = Prefab<AutoEnd>{build};
    };
    put(Effect::Explosion, BuildExplosion);
    put(Effect::Shards, BuildShards);
    put(Effect::Mark, BuildMark);
    put(Effect::Pulse, BuildPulse);
    return templates;
}

} // namespace zuno
