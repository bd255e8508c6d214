// The object pool: fill counts, lookups by layer and tag, expansion, release and timed release.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/level/PoolingManager.h"
#include "game/level/TimedAutoDestroyPooledObject.h"

namespace {

using Korvel::PoolingManager;
using Korvel::PoolObject;

// Fills a pool from templates and follows its copies through being taken, released, timed out and
// destroyed. The pool fills itself once the scene has started and run a frame, so each test sets
// listObjectsToPool before that and reads listPooledObjects after it. A copy counts as free while
// it is inactive: GetPooledObject only finds one, and the caller takes it by activating it.
// Releases and expansions are also checked through the log lines they write, which the capture
// sink collects.
class PoolingManagerTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::Random::Seed(5);
        engine::Log::AddSink(&log);
        // Lookups go by layer name, so the names must exist before the templates are given their
        // layers below.
        scene.SetLayerNames({"Default", "Blade", "Fx"});
        blade = &scene.CreateTemplate("Blade");
        blade->SetLayer(scene.LayerFromName("Blade"));
        spare = &scene.CreateTemplate("SpareBlade");
        spare->SetLayer(scene.LayerFromName("Blade"));
        spare->SetTag("Spare");
        puff = &scene.CreateTemplate("Puff");
        puff->SetLayer(scene.LayerFromName("Fx"));
        pool = scene.CreateObject("Pool").AddComponent<PoolingManager>();
    }
    void TearDown() override { engine::Log::RemoveSink(&log); }

    // Lines are compared whole, colour tags included, so any change to the wording of a log
    // message shows up here as a count of 0.
    int Lines(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }

    engine::CaptureSink log;
    engine::Scene scene;
    engine::Object* blade = nullptr;
    engine::Object* spare = nullptr;
    engine::Object* puff = nullptr;
    PoolingManager* pool = nullptr;
};

TEST_F(PoolingManagerTest, FillMakesCountPassesOfRandomPicksAllInactive) {
    // Each pass makes one copy per template in the list, so 2 passes * 3 templates = 6. The second
    // group has no templates, and its count of 4 adds nothing.
    pool->listObjectsToPool = {PoolObject{"Blades", "Blade", {blade, spare, puff}, 2, false},
                               PoolObject{"Empty", "Fx", {}, 4, true}};
    scene.Start();
    scene.Frame();
    ASSERT_EQ(pool->listPooledObjects.size(), 6u);
    for (engine::Object* o : pool->listPooledObjects) {
        EXPECT_FALSE(o->activeInScene());
        EXPECT_EQ(o->transform().parent(), nullptr);
    }
}

TEST_F(PoolingManagerTest, LookupTakesTheEarliestFreeCopyOfTheLayerAndHonoursTheTag) {
    // Groups fill the list in their own order: index 0 is the spare, 1 and 2 are the blades.
    pool->listObjectsToPool = {PoolObject{"Spares", "Blade", {spare}, 1, false},
                               PoolObject{"Blades", "Blade", {blade}, 2, false}};
    scene.Start();
    scene.Frame();
    auto& list = pool->listPooledObjects;
    ASSERT_EQ(list.size(), 3u);

    EXPECT_EQ(pool->GetPooledObject("Blade", ""), list[0]); // any tag
    // The spare at index 0 is free and on the right layer, but its tag rules it out.
    EXPECT_EQ(pool->GetPooledObject("Blade", "Untagged"), list[1]);
    list[1]->SetActive(true); // taken
    EXPECT_EQ(pool->GetPooledObject("Blade", "Untagged"), list[2]);
    EXPECT_EQ(pool->GetPooledObject("Fx", ""), nullptr); // no group of that layer: nothing, no log
    EXPECT_EQ(Lines("<color='red'>Expand List</color> -> Fx"), 0);
}

TEST_F(PoolingManagerTest, ExpansionCreatesOneInactiveCopyEvenWithAnotherTag) {
    pool->listObjectsToPool = {PoolObject{"Blades", "Blade", {blade}, 1, true}};
    scene.Start();
    scene.Frame();
    // The only copy is now in use, which forces the next lookup to expand the group.
    pool->listPooledObjects[0]->SetActive(true);

    engine::Object* grown = pool->GetPooledObject("Blade", "Spare");
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(grown->activeInScene());
    // The request was for the tag Spare, but the new copy keeps its template's tag. A caller that
    // gets a copy from an expanding group cannot rely on the tag it asked for.
    EXPECT_EQ(grown->tag(), "Untagged");
    EXPECT_EQ(pool->listPooledObjects.size(), 2u);
    EXPECT_EQ(Lines("<color='red'>Expand List</color> -> Blade"), 1);
}

TEST_F(PoolingManagerTest, ReleaseDetachesKeepsWorldPositionAndReleaseAllCountsPerLayer) {
    pool->listObjectsToPool = {PoolObject{"Blades", "Blade", {blade}, 2, false},
                               PoolObject{"Puffs", "Fx", {puff}, 1, false}};
    scene.Start();
    scene.Frame();
    auto& hand = scene.CreateObject("Hand");
    hand.transform().SetPosition(engine::Vec3(1, 2, 3));
    engine::Object* taken = pool->GetPooledObject("Blade", "");
    taken->SetActive(true);
    taken->transform().SetParent(&hand.transform(), false);
    taken->transform().SetLocalPosition(engine::Vec3(0, 0, 1));

    pool->ReleasePooledObject(taken, true);
    EXPECT_EQ(taken->transform().parent(), nullptr);
    // The hand is at (1, 2, 3) and the copy 1 ahead of it in z, so its world position (1, 2, 4)
    // must survive the detaching.
    EXPECT_EQ(taken->transform().position(), engine::Vec3(1, 2, 4));
    EXPECT_FALSE(taken->activeInScene());
    // This release also leaves the copy at zero scale.
    EXPECT_EQ(taken->transform().localScale(), engine::Vec3(0.0f));

    for (engine::Object* o : pool->listPooledObjects)
        o->SetActive(true);
    // Only the two blades are on this layer; the puff at index 2 has to stay active.
    pool->ReleaseAllPooledObjects("Blade");
    EXPECT_EQ(
        Lines(
            "<color='blue'>Released by layer </color> <color='white'>Blade</color><color='green'> 2</color>"),
        1);
    EXPECT_TRUE(pool->listPooledObjects[2]->activeInScene());
    pool->ReleaseAllPooledObjects();
    // Without a layer everything is released, yet the line shows a blank layer and a count of 0,
    // even though the puff was still active.
    EXPECT_EQ(
        Lines("<color='blue'>Released by layer </color> <color='white'></color><color='green'> 0</color>"),
        1);
    for (engine::Object* o : pool->listPooledObjects)
        EXPECT_FALSE(o->activeInScene());
}

TEST_F(PoolingManagerTest, CopiesDestroyedElsewhereLeaveThePool) {
    pool->listObjectsToPool = {PoolObject{"Blades", "Blade", {blade}, 3, false}};
    scene.Start();
    scene.Frame();
    engine::Object* taken = pool->listPooledObjects[0];
    engine::Object* neverTaken = pool->listPooledObjects[1];
    taken->SetActive(true);
    // One copy was in use and the other was never activated; both have to be noticed when they are
    // destroyed outside the pool.
    scene.Destroy(*taken);
    scene.Destroy(*neverTaken);
    scene.Frame();
    // A destroyed copy leaves a null in its slot, so code that walks the list has to allow for
    // nulls until a full release drops them, here from 3 entries to 1.
    EXPECT_EQ(pool->listPooledObjects[0], nullptr);
    EXPECT_EQ(pool->listPooledObjects[1], nullptr);
    pool->ReleaseAllPooledObjects();
    EXPECT_EQ(pool->listPooledObjects.size(), 1u);
}

TEST_F(PoolingManagerTest, TimedCopyGoesBackAfterItsLatestActivation) {
    // The timer goes on the template before the pool fills, so the pooled copy is created with it.
    puff->AddComponent<Korvel::TimedAutoDestroyPooledObject>()->fDestroyAfterSecs = 1.0f;
    pool->listObjectsToPool = {PoolObject{"Puffs", "Fx", {puff}, 1, false}};
    scene.Start();
    scene.Frame(0.1);
    engine::Object* copy = pool->GetPooledObject("Fx", "");
    ASSERT_NE(copy, nullptr);
    copy->SetActive(true);
    for (int i = 0; i < 5; ++i)
        scene.Frame(0.1);                   // 0.5 s
    pool->ReleasePooledObject(copy, false); // back early by hand
    copy->SetActive(true);                  // and taken again
    for (int i = 0; i < 8; ++i)
        scene.Frame(0.1); // 0.8 s after the second activation
    // The first activation is now 1.3 s back, past the limit of 1 s. A countdown left over from it
    // would already have put the copy away.
    EXPECT_TRUE(copy->activeInScene());
    // Three more frames make 1.1 s since the second activation, one frame beyond the limit, so
    // rounding in the summed time steps cannot decide the result.
    for (int i = 0; i < 3; ++i)
        scene.Frame(0.1);
    EXPECT_FALSE(copy->activeInScene());
}

} // namespace
