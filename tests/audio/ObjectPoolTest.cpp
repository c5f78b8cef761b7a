/*
 * Tests ObjectPool through a small pool whose template counts its own clones. Get hands out the
 * copy returned longest ago and clones only when none is left, while ReturnToPool switches a copy
 * off and queues it.
 */
#include <gtest/gtest.h>

#include "audio/ObjectPool.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

class Marker : public Component {};

class MarkerPool : public ObjectPool<Marker> {
public:
    int made = 0;
    MarkerPool() {
        // The lambda keeps a pointer to this pool, so it is valid only while the pool stays at its
        // address.
        SetTemplate(Prefab<Marker>{[this] {
            ++made;
            return CreateGameObject("Marker")->AddComponent<Marker>();
        }});
    }
};

TEST(ObjectPoolTest, ClonesOnlyOnAnEmptyQueueAndServesFirstInFirstOut) {
    testkit::TestWorld world;
    auto* pool = CreateGameObject("Pool")->AddComponent<MarkerPool>();
    EXPECT_EQ(pool->made, 0); // nothing is made ahead of need

    // The argument decides whether the copy is handed out active.
    Marker* a = pool->Get(false);
    Marker* b = pool->Get(true);
    EXPECT_EQ(pool->made, 2);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_TRUE(b->gameObject().ActiveSelf());

    b->transform().SetPosition({3, 4, 0});
    pool->ReturnToPool(b);
    pool->ReturnToPool(a);
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_EQ(b->transform().Position(), Vector3(3, 4, 0)); // returned copies stay where they were

    EXPECT_EQ(pool->Get(true), b);
    EXPECT_EQ(pool->Get(true), a);
    EXPECT_EQ(pool->made, 2);
}

TEST(ObjectPoolTest, ACopyDestroyedWhileQueuedIsSkipped) {
    testkit::TestWorld world;
    auto* pool = CreateGameObject("Pool")->AddComponent<MarkerPool>();
    Marker* a = pool->Get(true);
    Marker* b = pool->Get(true);
    pool->ReturnToPool(a);
    pool->ReturnToPool(b);
    // The destroyed copy is at the front of the queue, so Get must pass over it to reach b without
    // cloning.
    Destroy(&a->gameObject());
    EXPECT_EQ(pool->Get(true), b);
    EXPECT_EQ(pool->made, 2);
}

} // namespace
} // namespace zuno
