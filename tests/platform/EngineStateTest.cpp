/*
 * Checks that the state behind the static facades (camera, physics, canvas, audio, cursor, random)
 * belongs to the engine that is alive, and that it comes back in a fixed order. One group of tests
 * fills an engine, lets it go out of scope and looks for leftovers in the next one, or with no
 * engine at all. Another creates, destroys and toggles objects and compares query results with
 * creation order. The last covers Registry, which keeps one instance per type and frees them in
 * reverse order of creation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/headless/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Cursor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// Callers compare the returned pointer with query results. The queries use LayerBit(0), so this
// relies on new objects starting on layer 0.
BoxCollider2D* Box(const std::string& name, Vector2 at) {
    GameObject* go = CreateGameObject(name);
    go->transform().SetPosition(Vector3(at));
    return go->AddComponent<BoxCollider2D>();
}

// Everything an engine's modules keep: a camera with ears and a filter, a collider, a canvas
// (which brings an event system), a sound source, the sound device and the cursor with its hook.
void Populate(RecordingAudioDevice& device, int& hookCalls) {
    // An engine must already be alive, because the device, the objects and the cursor all go to
    // the current one.
    AudioDevice::SetCurrent(&device);
    GameObject* cam = CreateGameObject("Main Camera");
    cam->AddComponent<Camera>();
    cam->AddComponent<AudioListener>();
    cam->AddComponent<AudioLowPassFilter>();
    // A persistent object outlasts scene loads, but it still has to go with its engine.
    DontDestroyOnLoad(cam);
    Box("tile", {0, 0});
    CreateGameObject("Canvas")->AddComponent<Canvas>();
    CreateGameObject("speaker")->AddComponent<AudioSource>();
    // The hook holds a reference to the caller's counter, so that counter must outlive the engine.
    // The Set that follows is the one call that brings it to 1.
    Cursor::SetHook([&hookCalls](const CursorImage*, Vector2) { ++hookCalls; });
    Cursor::Set(std::make_shared<CursorImage>(CursorImage{"cursor_hand", {64, 64}}), {0, 0});
}

TEST(EngineState, AnEngineMadeAfterAnotherSeesNothingOfIt) {
    // Both are declared outside the block because the first engine uses them until it is torn
    // down.
    RecordingAudioDevice device;
    int hookCalls = 0;
    {
        // The 7 is the random seed, which the test compares with Random(7) further down. Both
        // engines get the same one.
        Engine first(EngineConfig{true, 1.0f / 60, 7});
        AudioDevice::UpdateEachFrame(first);
        Populate(device, hookCalls);
        first.Step();
        // The first engine sees all of it.
        ASSERT_NE(Camera::Main(), nullptr);
        // These are preconditions: if the first engine did not find its own objects, the empty
        // results from the second would prove nothing.
        ASSERT_NE(Physics2D::OverlapCircle({0, 0}, 0.1f, LayerBit(0)), nullptr);
        ASSERT_EQ(Canvas::AllInDrawOrder().size(), 1u);
        ASSERT_NE(EventSystem::Current(), nullptr);
        ASSERT_NE(AudioListener::Active(), nullptr);
        ASSERT_NE(AudioLowPassFilter::Active(), nullptr);
        ASSERT_EQ(AudioDevice::Current(), &device);
        ASSERT_NE(Cursor::Current(), nullptr);
        ASSERT_EQ(hookCalls, 1);
        // Moves both streams off their starting point; otherwise a stream carried over would look
        // the same as a fresh one.
        Random::Shared().Value();
        Random::Cosmetic().Value();
    }

    Engine second(EngineConfig{true, 1.0f / 60, 7});
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Physics2D::ColliderCount(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, LayerBit(0)), nullptr);
    EXPECT_TRUE(Canvas::AllInDrawOrder().empty());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_EQ(AudioListener::Active(), nullptr);
    EXPECT_EQ(AudioLowPassFilter::Active(), nullptr);
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    EXPECT_EQ(Cursor::Current(), nullptr);
    Cursor::Set(std::make_shared<CursorImage>(CursorImage{"cursor_arrow", {64, 64}}), {0, 0});
    EXPECT_EQ(hookCalls, 1) << "the first engine's cursor hook was called";
    // Both streams start over from the seed.
    EXPECT_EQ(Random::Shared().Value(), Random(7).Value());

    // Its own objects are found as before.
    Box("tile", {0, 0});
    CreateGameObject("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(Physics2D::ColliderCount(), 1u);
    EXPECT_NE(Camera::Main(), nullptr);
}

TEST(EngineState, AHandleKeptFromAnEngineThatIsGoneStaysEmpty) {
    // Declared outside the block so that the handle outlives the engine its camera belonged to.
    Ref<Camera> kept;
    {
        Engine first;
        kept = Ref(CreateGameObject("cam")->AddComponent<Camera>());
        ASSERT_TRUE(kept);
    }
    Engine second;
    // The next engine's objects take the freed slots; none of them answers the old handle.
    for (int i = 0; i < 8; ++i) CreateGameObject("cam")->AddComponent<Camera>();
    // A handle that went by slot alone could now read one of the eight new cameras.
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.Get(), nullptr);
}

TEST(EngineState, WithoutAnEngineTheFacadesFindNothing) {
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The mask has every bit set, so an empty answer cannot come from layer filtering.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1, ~LayerMask{0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1, ~LayerMask{0}).empty());
    EXPECT_TRUE(Canvas::AllInDrawOrder().empty());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    Cursor::Set(nullptr, {0, 0});
    EXPECT_EQ(Cursor::Current(), nullptr);
}

TEST(EngineState, QueriesAnswerInCreationOrder) {
    TestWorld world;
    const LayerMask all = LayerBit(0);
    auto* a = Box("a", {0, 0});
    BoxCollider2D* b = nullptr;
    BoxCollider2D* c = nullptr;
    {
        ConstructionScope scope(world.scene()); // creation calls wait; the order does not change
        b = Box("b", {0, 0});
        c = Box("c", {0, 0});
    }
    auto* d = Box("d", {0, 0});
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, all), (std::vector<Collider2D*>{a, b, c, d}));

    // A destroyed collider leaves at once; one made later comes last, even in a freed slot.
    Destroy(&b->gameObject());
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, all), (std::vector<Collider2D*>{a, c, d}));
    // The step ends the frame and releases b's memory, which is what lets e take over its slot.
    world.Step();
    auto* e = Box("e", {0, 0});
    // Ordering by slot could have put e in b's old place, between a and c.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, all), (std::vector<Collider2D*>{a, c, d, e}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, all), a);
    EXPECT_EQ(Physics2D::ColliderCount(), 4u);

    // The main camera is the first one made that is still live and active.
    auto* firstCam = CreateGameObject("cam1")->AddComponent<Camera>();
    auto* secondCam = CreateGameObject("cam2")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), firstCam);
    // Switching a camera off only passes it over. It keeps its place in the order, so it is the
    // main one again once it is back on.
    firstCam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), secondCam);
    firstCam->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), firstCam);
    Destroy(&firstCam->gameObject());
    EXPECT_EQ(Camera::Main(), secondCam);

    // Canvases of one sorting order draw in creation order; a lower order goes below.
    auto* top = CreateGameObject("top")->AddComponent<Canvas>();
    auto* middle = CreateGameObject("middle")->AddComponent<Canvas>();
    auto* bottom = CreateGameObject("bottom")->AddComponent<Canvas>();
    // The orders are set after creation, so the sort has to use current values. Here -1 comes
    // first, then the two canvases at 2 in the order they were made, whatever their names suggest.
    top->sortingOrder = 2;
    middle->sortingOrder = 2;
    bottom->sortingOrder = -1;
    EXPECT_EQ(Canvas::AllInDrawOrder(), (std::vector<Canvas*>{bottom, top, middle}));
}

TEST(EngineState, AudioSourcesReachTheDeviceInCreationOrder) {
    TestWorld world;
    // The positions are neither rising nor falling, so sorting by place in either direction would
    // not give 3, 1, 2.
    for (float x : {3.0f, 1.0f, 2.0f}) {
        GameObject* go = CreateGameObject("speaker");
        go->transform().SetPosition({x, 0, 0});
        go->AddComponent<AudioSource>();
    }
    world.Step();
    std::vector<float> order;
    for (const auto& call : world.audio.CallsOf(RecordingAudioDevice::CallKind::SetPosition))
        order.push_back(call.position.x);
    // Comparing the whole list also fixes the number of calls: one per source for the single
    // frame.
    EXPECT_EQ(order, (std::vector<float>{3, 1, 2}));
}

// Counts the instances alive and notes the order they go in.
struct Tracked {
    // Shared by all instances, OtherTracked included, and not owned. Null turns recording off.
    static inline std::vector<std::string>* freed = nullptr;
    std::string name = "unnamed";
    ~Tracked() {
        if (freed) freed->push_back(name);
    }
};
// Adds nothing but a second type. The registry must keep it apart from its base, or naming it
// "second" would overwrite "first".
struct OtherTracked : Tracked {};

TEST(Registry, HoldsOneOfEachTypePerRegistryAndFreesThemLastMadeFirst) {
    std::vector<std::string> freed;
    Tracked::freed = &freed;
    {
        Registry one;
        Registry two;
        one.Get<Tracked>().name = "first";
        one.Get<OtherTracked>().name = "second";
        EXPECT_EQ(&one.Get<Tracked>(), &one.Get<Tracked>());
        EXPECT_EQ(one.Get<Tracked>().name, "first");
        EXPECT_NE(&one.Get<Tracked>(), &two.Get<Tracked>());
        EXPECT_EQ(two.Get<Tracked>().name, "unnamed");
        two.Clear();
        EXPECT_EQ(freed, (std::vector<std::string>{"unnamed"}));
        freed.clear();
        EXPECT_EQ(two.Get<Tracked>().name, "unnamed"); // made again after a clear
    }
    // Locals go in reverse order, so two reports its remade "unnamed" first. Then one frees its
    // own, last made first: "second", then "first".
    EXPECT_EQ(freed, (std::vector<std::string>{"unnamed", "second", "first"}));
    // The vector is about to go out of scope, and a later Tracked must not write to it.
    Tracked::freed = nullptr;
}

} // namespace
} // namespace zuno
