#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/AudioManager.h"
#include "audio/EffectManager.h"
#include "audio/PlaySound.h"
#include "content/GameAudio.h"
#include "content/effects/Effects.h"
#include "platform/render/ParticleSystem.h"
#include "play/Tile.h"
#include "presentation/RandomPosition.h"
#include "presentation/RandomScale.h"
#include "presentation/Rotator.h"
#include "sceneflow/CustomButton.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// Whether two sources are in the same state, told by their next draws (taken on copies).
bool SameState(Random a, Random b) {
    for (int i = 0; i < 4; ++i)
        if (a.Range(0, 1 << 30) != b.Range(0, 1 << 30)) return false;
    return true;
}

void AddAudio() {
    auto* audio = CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    for (std::string_view name : SoundNames)
        audio->effects.push_back(std::make_shared<AudioClip>(std::string(name), std::vector<float>(2205, 0.1f)));
    audio->SetTemplate(EmitterTemplate());
}

// A look of the game: `setUp` lays it out, `act` makes it draw.
struct LookCase {
    const char* name;
    std::function<void()> setUp;
    std::function<void(testkit::TestWorld&)> act;
};

// Every look draws from the cosmetic stream and leaves the rules' stream where it was, so the
// letters of a seeded game do not depend on what is seen or heard.
TEST(CosmeticStream, EveryLookDrawsFromItAndNeverFromTheRulesStream) {
    const LookCase cases[] = {
        {"particles", [] {},
         [](testkit::TestWorld& world) {
             auto* ps = CreateGameObject("Burst")->AddComponent<ParticleSystem>();
             ps->bursts = {{0, 10}};
             ps->startSpeed = {1, 3};
             ps->startSize = {0.1f, 0.3f};
             ps->radius = 0.5f;
             ps->spread = 90;
             world.Step();
             ps->Play();
             world.Step();
         }},
        {"random position", [] {},
         [](testkit::TestWorld& world) {
             auto* place = CreateGameObject("Bubble")->AddComponent<RandomPosition>();
             place->max = {3, 2, 0};
             world.Step();
         }},
        {"random scale", [] {},
         [](testkit::TestWorld& world) {
             CreateGameObject("Bubble")->AddComponent<RandomScale>();
             world.Step();
         }},
        {"rotator", [] {},
         [](testkit::TestWorld& world) {
             CreateGameObject("Sparkle")->AddComponent<Rotator>();
             world.Step();
         }},
        {"pitch shift", AddAudio,
         [](testkit::TestWorld& world) {
             PlaySound(Sound::Ting, {1, 0, 0}, 1);
             world.Step();
         }},
        {"key sound", AddAudio,
         [](testkit::TestWorld& world) {
             PlaySound(KeySounds, {1, 0, 0}, 1);
             world.Step();
         }},
        {"button click", AddAudio,
         [](testkit::TestWorld& world) {
             auto* button = CreateGameObject("Button")->AddComponent<CustomButton>();
             world.Step();
             button->OnPointerClick(PointerEvent{});
             world.Step();
         }},
        {"tile explosion",
         [] {
             AddAudio();
             // The templates are set before the manager's creation call, as the play scene does.
             ConstructionScope scope(Engine::Require().scene());
             CreateGameObject("Effects")->AddComponent<EffectManager>()->effects = MakeEffectTemplates();
         },
         [](testkit::TestWorld& world) {
             auto* tile = CreateGameObject("Tile")->AddComponent<Tile>();
             world.Step();
             tile->Boom(Color::White());
             world.StepSeconds(Tile::boomDelay + 0.1f);
             // The mark, the explosion and its shards have played.
             EXPECT_EQ(EffectManager::Instance->transform().ChildCount(), 3);
         }},
    };
    for (const LookCase& look : cases) {
        SCOPED_TRACE(look.name);
        testkit::TestWorld world(5);
        look.setUp();
        world.Step();
        const Random rules = world.engine().random();
        const Random cosmetic = world.engine().cosmeticRandom();
        look.act(world);
        EXPECT_TRUE(SameState(rules, world.engine().random()));
        EXPECT_FALSE(SameState(cosmetic, world.engine().cosmeticRandom()));
    }
}

} // namespace
} // namespace zuno
