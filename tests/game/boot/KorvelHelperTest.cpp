// The developer's diamond key: each F press in developer mode adds 100 to the run's diamonds and
// announces it once; without developer mode F does nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/boot/KorvelHelper.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"

namespace {

struct DiamondCounter {
    std::vector<int> amounts;
    // Keeps every announced amount in order, so a missing, repeated or wrong announcement shows up
    // in the comparison.
    void OnChanged(int amount) { amounts.push_back(amount); }
};

TEST(KorvelHelperTest, EachDiamondKeyAddsOneHundredInDeveloperModeOnly) {
    // Each mode gets its own engine scope and empty store, so diamonds from one pass cannot reach
    // the other.
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer" : "player");
        engine::EngineScope scope;
        engine::MemoryStore store;
        engine::SetStore(&store);
        engine::Platform::SetDeveloperMode(developer);
        {
            engine::Scene scene;
            auto& game = scene.CreateObject("Game");
            game.AddComponent<Korvel::GameMotor>();
            auto* levelManager = game.AddComponent<Korvel::LevelManager>();
            scene.CreateObject("Developer").AddComponent<Korvel::KorvelHelper>();
            scene.Start();
            scene.Frame(); // the first game starts
            DiamondCounter counter;
            // The subscription starts after the first frame, so anything announced while the game
            // starts is not recorded.
            engine::Subscription counting =
                levelManager->controller->OnDiamondAmountChanged.Subscribe<&DiamondCounter::OnChanged>(
                    &counter);
            for (int i = 0; i < 3; ++i) {
                // A new input frame before each press makes three separate presses, one per scene
                // frame.
                engine::Input::BeginFrame();
                engine::Input::KeyPressed("f");
                scene.Frame();
            }
            counting.Reset();
            EXPECT_EQ(levelManager->controller->CurrentDiamondAmount(), developer ? 300 : 0);
            // The event carries the new total, not the amount added: three presses announce 100,
            // 200 and 300. Without developer mode the list must stay empty, which also rules out
            // an announcement of an unchanged amount.
            const std::vector<int> expected =
                developer ? std::vector<int>{100, 200, 300} : std::vector<int>{};
            EXPECT_EQ(counter.amounts, expected);
        }
    }
}

} // namespace
