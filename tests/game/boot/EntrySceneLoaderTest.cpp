// The boot loader: the authored boot scene counts the load in its footer, shows the finished message
// instead of 90 %, fades the logo in and out and hands over to the game scene; a loader that waits
// for input switches one second after the first key or touch; no scene name loads nothing.
#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boot/EntrySceneLoader.h"

namespace {

using Korvel::Framework::Utility::Scenes::EntrySceneLoader;

constexpr double kFrame = 1.0 / 60.0;

class EntrySceneLoaderTest : public ::testing::Test {
protected:
    std::optional<engine::EngineScope> scope{std::in_place};
    void SetUp() override {
        // The game scene is a stand-in here: what matters is that the boot scene hands over to it.
        engine::SceneManager::SetSceneReader([](const std::string& name, engine::Scene& scene,
                                                std::string& error) {
            const engine::LoadResult result =
                name == "game" ? engine::LoadSceneText(R"({"objects": [{"name": "GameRoot"}]})", scene, name)
                               : engine::LoadNamedScene(TB_SOURCE_DIR, name, scene);
            error = result.error;
            return result.ok;
        });
    }
    void TearDown() override { engine::SceneManager::SetSceneReader(nullptr); }

    static void Step() {
        engine::Time::BeginFrame(kFrame);
        engine::SceneManager::Frame();
    }
    static bool InGame() {
        engine::Scene* scene = engine::SceneManager::activeScene();
        return scene && scene->name() == "game";
    }

    // A boot scene built in code with a logo and a footer, started by the scene manager.
    EntrySceneLoader& BuildLoader(const std::string& sceneName, bool requireInput) {
        auto scene = std::make_unique<engine::Scene>("boot");
        auto& logo = scene->CreateObject("Logo");
        logoImage = logo.AddComponent<engine::ui::Image>();
        auto& footer = scene->CreateObject("Footer");
        footerText = footer.AddComponent<engine::ui::Text>();
        auto* loader = scene->CreateObject("Boot").AddComponent<EntrySceneLoader>();
        loader->strSceneNameToLoad = sceneName;
        loader->strLoadingFinishedMessage = "Tap!";
        loader->bRequireUserInputAfterLoading = requireInput;
        loader->fLogoFadeOutDuration = 0.5f;
        loader->trLogo = &logo.transform();
        loader->textFooterNotification = footerText;
        engine::SceneManager::Adopt(std::move(scene));
        return *loader;
    }

    engine::ui::Image* logoImage = nullptr;
    engine::ui::Text* footerText = nullptr;
};

TEST_F(EntrySceneLoaderTest, AuthoredBootSceneCountsTheLoadAndHandsOverToTheGame) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::Load("boot", error)) << error;
    engine::Scene& boot = *engine::SceneManager::activeScene();
    auto* footer = boot.Find("/Canvas/Footer")->GetComponent<engine::ui::Text>();
    auto* logo = boot.Find("/Canvas/Logo")->GetComponent<engine::ui::Image>();
    auto* background = boot.Find("/Canvas/Background")->GetComponent<engine::ui::Image>();

    std::vector<std::string> footers;
    int frame = 0;
    int messageFrame = 0;
    float maxLogoAlpha = 0.0f;
    for (; frame < 400 && !InGame(); ++frame) {
        Step();
        if (InGame()) break;
        if (frame == 0) {
            EXPECT_LT(logo->color.a, 0.05f); // made transparent, then one frame into the fade in
            EXPECT_FLOAT_EQ(background->color.b, 0.24f);
        }
        maxLogoAlpha = std::max(maxLogoAlpha, logo->color.a);
        if (footers.empty() || footers.back() != footer->text) {
            footers.push_back(footer->text);
            if (footer->text == "Get ready!") messageFrame = frame;
        }
    }
    ASSERT_TRUE(InGame());
    EXPECT_NE(engine::SceneManager::activeScene()->Find("/GameRoot"), nullptr);
    const std::vector<std::string> expected = {"",    "0%",  "10%", "20%", "30%",       "40%",
                                               "50%", "60%", "70%", "80%", "Get ready!"};
    EXPECT_EQ(footers, expected);
    EXPECT_FLOAT_EQ(maxLogoAlpha, 1.0f);
    // The authored 0.3 s pause and 0.4 s fade out after the message, then the switch.
    EXPECT_NEAR(frame - messageFrame, 43, 2);
}

TEST_F(EntrySceneLoaderTest, WaitingForInputSwitchesOneSecondAfterTheFirstKeyOrTouch) {
    struct Case {
        const char* name;
        bool touchBeforeLoaded; // a finger already on the screen when loading reaches 90 %
    };
    for (const Case c : {Case{"key after a long wait", false}, Case{"finger already down", true}}) {
        SCOPED_TRACE(c.name);
        scope.reset(); // each case starts from a fresh clock and input
        scope.emplace();
        BuildLoader("game", true);
        int frame = 0;
        for (; footerText->text != "Tap!"; ++frame) {
            engine::Input::BeginFrame();
            if (c.touchBeforeLoaded && frame == 10) engine::Input::PointerDown(10.0f, 10.0f);
            Step();
            ASSERT_LT(frame, 200);
        }
        if (!c.touchBeforeLoaded) {
            for (int i = 0; i < 600; ++i) {
                engine::Input::BeginFrame();
                Step();
            }
            EXPECT_FALSE(InGame());
            EXPECT_EQ(footerText->text, "Tap!");
            engine::Input::BeginFrame();
            engine::Input::KeyPressed("Space");
            Step();
        }
        int waited = 0;
        while (!InGame() && waited < 200) {
            engine::Input::BeginFrame();
            Step();
            ++waited;
        }
        EXPECT_TRUE(InGame());
        EXPECT_NEAR(waited, 61, 2);
        // Waiting for input skips the fade out: the logo stays fully shown.
        engine::SceneManager::UnloadAll();
    }
}

TEST_F(EntrySceneLoaderTest, FadesTakeTheAuthoredDuration) {
    BuildLoader("game", false);
    int frame = 0;
    do {
        Step();
        ASSERT_LT(++frame, 100);
    } while (logoImage->color.a < 1.0f);
    EXPECT_NEAR(frame, 30, 1); // 0.5 s at 60 frames a second
}

TEST_F(EntrySceneLoaderTest, NoSceneNameLoadsNothing) {
    EntrySceneLoader& loader = BuildLoader("", false);
    footerText->text = "boot";
    for (int i = 0; i < 300; ++i)
        Step();
    EXPECT_FALSE(InGame());
    EXPECT_EQ(loader.loadOperation(), nullptr);
    EXPECT_FLOAT_EQ(logoImage->color.a, 0.0f);
    EXPECT_EQ(footerText->text, "boot");
}

} // namespace
