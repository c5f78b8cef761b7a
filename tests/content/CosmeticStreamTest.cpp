#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/AudioManager.h"
#include "audio/EffectManager.h"
#include "audio/PlaySound.h"
#include "content/GameAudio.h"
#include "content/effects/Effects.h"
#include "online/WordDefiner.h"
#include "platform/render/ParticleSystem.h"
#include "play/Tile.h"
#include "presentation/RandomPosition.h"
#include "presentation/RandomScale.h"
#include "presentation/Rotator.h"
#include "sceneflow/CustomButton.h"
#include "testkit/PlayFixture.h"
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

// A definition panel that keeps the words it was asked for.
class RecordingDefiner : public WordDefiner {
public:
    std::vector<std::string> asked;
    // It has no panel to check: it only records.
    void Start() override {}
    void DefineWord(std::string word) override { asked.push_back(std::move(word)); }
};

// The rules' stream and the next block's letters after a turn that forms two words, with or
// without a panel that picks one of them to define.
struct AfterTurn {
    Random rules;
    std::string letters;
    std::vector<std::string> asked;
};

AfterTurn PlayTwoWords(bool withPanel) {
    testkit::PlayFixture play("cat\ndog\n", {testkit::BarOfThree()}, 4);
    RecordingDefiner* panel = nullptr;
    if (withPanel) {
        panel = CreateGameObject("Definition")->AddComponent<RecordingDefiner>();
        play.hand->definer = Ref<WordDefiner>(panel);
    }
    play.PlaceWord(0, 1, "ca", true); // C and A down column 0
    play.PlaceLetter(3, 3, "g");
    TileBlock* block = play.NextBlock("tdo");
    play.DragTo(block, 0, 3); // CAT down column 0, TDOG along row 3
    const TurnRecord* turn = play.WaitForTurn();
    EXPECT_TRUE(turn && turn->words.size() == 2u);
    AfterTurn after{play.world.engine().random(), "", {}};
    if (TileBlock* next = play.NextBlock("", block)) {
        after.rules = play.world.engine().random();
        for (const Ref<Tile>& tile : next->tiles) after.letters += tile->GetLetter();
    }
    if (panel) after.asked = panel->asked;
    return after;
}

TEST(CosmeticStream, TheWordPickedForTheDefinitionPanelLeavesTheRulesAlone) {
    const AfterTurn without = PlayTwoWords(false);
    const AfterTurn with = PlayTwoWords(true);
    EXPECT_EQ(without.letters.size(), 3u) << without.letters;
    EXPECT_EQ(with.letters, without.letters);
    EXPECT_TRUE(SameState(with.rules, without.rules));
    ASSERT_EQ(with.asked.size(), 1u);
    EXPECT_TRUE(with.asked[0] == "cat" || with.asked[0] == "dog") << with.asked[0];
}

} // namespace
} // namespace zuno
