// Reduced motion on the authored game scene: with the stored setting or the system's preference, a
// shake leaves the camera still and a completed level throws no confetti; with neither, both play.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Random.h"
#include "engine/data/SceneLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/hub/LevelController.h"
#include "game/hub/LevelManager.h"
#include "game/player/CameraController.h"

namespace {

// Loads the authored scene afresh for each combination of stored setting and system preference,
// then triggers a shake and a level completion directly, without playing a level. The outcome is
// read from the number of active tweens and of playing confetti systems.
const std::string kSource = TB_SOURCE_DIR;

TEST(ReducedMotionTest, NoShakeAndNoConfettiWhenAskedFor) {
    struct Case {
        const char* name;
        bool setting, system, reduced;
    };
    for (const Case& c : {Case{"neither", false, false, false}, Case{"the setting", true, false, true},
                          Case{"the system", false, true, true}}) {
        SCOPED_TRACE(c.name);
        // Declared first in the loop body, so it outlives the store and scene of its case.
        engine::EngineScope scope;
        engine::MemoryStore store;
        engine::SetStore(&store);
        engine::Random::Seed(3);
        // Written only when the case asks for it, so the other cases run with the key absent.
        if (c.setting) store.SetInt("ReducedMotion", 1);
        engine::Platform::SetPrefersReducedMotion(c.system);
        engine::Scene scene{"game"};
        const engine::LoadResult loaded = engine::LoadNamedScene(kSource, "game", scene);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        scene.Start();
        for (int i = 0; i < 30; ++i)
            scene.Frame(1.0 / 60.0);

        Korvel::CameraController* camera = Korvel::CameraController::Instance();
        ASSERT_NE(camera, nullptr);
        // Even with a delay of 0 the shake's tween starts one frame later, hence the extra frame
        // before counting.
        camera->ShakeCamera(0.0f, 0.5f, 3.0f, 100, 100.0f, true);
        scene.Frame(1.0 / 60.0);
        // The count covers the whole scene, so the expected 1 also requires that no other tween is
        // running by then.
        EXPECT_EQ(engine::TweenSystem::Of(scene).activeCount(), c.reduced ? 0u : 1u);

        Korvel::LevelManager::Instance()->controller->CompleteLevel();
        int playing = 0;
        for (const char* name : {"ConfettiLeft", "ConfettiMiddle", "ConfettiRight"}) {
            engine::Object* object = scene.FindObjectByName(name);
            ASSERT_NE(object, nullptr) << name;
            playing += object->GetComponent<engine::ParticleSystem>()->isPlaying() ? 1 : 0;
        }
        EXPECT_EQ(playing, c.reduced ? 0 : 3);
        // The store is local to this pass of the loop, so the global pointer is cleared before it
        // goes away.
        engine::SetStore(nullptr);
    }
}

} // namespace
