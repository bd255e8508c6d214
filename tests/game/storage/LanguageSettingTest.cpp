// The language the game speaks: the player's stored choice first, then the system's wish (the
// platform's list), then English; the settings panel's buttons step the language and the text
// size, every label follows at once, and both choices outlive the run. Where the tables have to be
// fetched (the web), a choice is kept only once the game speaks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/headless/HeadlessRunner.h"
#include "engine/EngineScope.h"
#include "engine/locale/Locale.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "game/storage/LanguageSetting.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

TEST(LanguageSetting, TheStoredChoiceThenTheSystemThenEnglish) {
    const std::vector<std::string> have = {"en", "de", "pt-BR", "ja"};
    using Korvel::LanguageSetting::Choose;
    EXPECT_EQ(Choose("ja", {"de-DE"}, have), "ja");
    EXPECT_EQ(Choose("", {"de-DE"}, have), "de");
    EXPECT_EQ(Choose("", {"pt-PT", "de"}, have), "pt-BR");
    EXPECT_EQ(Choose("xx", {"de"}, have), "de"); // a stored language the game lost: the system's
    EXPECT_EQ(Choose("", {"sv-SE"}, have), "en");
    EXPECT_EQ(Choose("", {}, have), "en");
}

// One frame of the game scene on the headless platform with the given system languages and store.
std::string ChapterLabelWith(std::vector<std::string> system, const std::string& stored) {
    SessionOptions options;
    options.scene = "game";
    options.memoryStore = true;
    options.logToStderr = false;
    options.frames = 3;
    PlatformHooks hooks = HeadlessPlatform();
    hooks.languages = [system] { return system; };
    Session session(options, hooks);
    if (!stored.empty()) engine::Store().SetString("Language", stored);
    EXPECT_TRUE(session.Start()) << session.message();
    while (session.Step(1.0 / 60.0)) {
    }
    engine::Object* label = engine::SceneManager::scenes().back()->Find("/UI/Play/TopBar/LevelFrom");
    EXPECT_NE(label, nullptr);
    return label ? label->GetComponent<engine::ui::Text>()->text : "";
}

TEST(LanguageSetting, TheGameFollowsTheSystemUnlessThePlayerChose) {
    EXPECT_EQ(ChapterLabelWith({}, ""), "CHAPTER 1");
    EXPECT_EQ(ChapterLabelWith({"fr-FR", "en"}, ""), "CHAPITRE 1");
    EXPECT_EQ(ChapterLabelWith({"ru-RU"}, ""), "ГЛАВА 1");
    EXPECT_EQ(ChapterLabelWith({"fr-FR"}, "ja"), "第1章");
    EXPECT_EQ(ChapterLabelWith({"sv-SE"}, ""), "CHAPTER 1");
}

TEST(LanguageSetting, TheSettingsPanelStepsLanguageAndTextSizeAndBothAreKept) {
    engine::testing::TempDirectory dir;
    const std::string log = dir / "log", trace = dir / "trace";
    const tests::HeadlessRun run = tests::RunAndRead(
        {"--headless", "--scene", "game", "--data-dir", dir / "data", "--log", log, "--trace", trace,
         "--script", std::string(TB_SOURCE_DIR) + "/tests/scenarios/locale/settings.script"},
        log, trace);
    ASSERT_EQ(run.code, 0) << run.err;
    auto text = [&](const std::string& object, int n = 0) {
        return run.Nth("dump", n, object)["components"]["Text"]["text"].get<std::string>();
    };
    EXPECT_EQ(text("/UI/Play/TopBar/LevelFrom"), "CHAPTER 1");
    EXPECT_EQ(text("/UI/Play/SettingsPanel/Panel/Language/Label"), "English");
    EXPECT_EQ(text("/UI/Play/SettingsPanel/Panel/Language/Label", 1), "Español");
    EXPECT_EQ(text("/UI/Play/SettingsPanel/Panel/Title"), "AJUSTES");
    EXPECT_EQ(text("/UI/Play/TopBar/LevelFrom", 1), "CAPÍTULO 1");
    EXPECT_EQ(text("/UI/Play/SettingsPanel/Panel/TextSize/Label"), "TEXTO GRANDE");
    const nlohmann::json store = run.Nth("store", 0)["entries"];
    EXPECT_EQ(store["Language"]["value"], "es");
    EXPECT_EQ(store["TextSize"]["value"], 1);

    // The next run starts in Spanish with large text.
    const tests::HeadlessRun next = tests::RunAndRead(
        {"--headless", "--scene", "game", "--data-dir", dir / "data", "--log", log, "--trace", trace,
         "--script", std::string(TB_SOURCE_DIR) + "/tests/scenarios/locale/settings.script"},
        log, trace);
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.Nth("dump", 0, "/UI/Play/TopBar/LevelFrom")["components"]["Text"]["text"], "CAPÍTULO 1");
    EXPECT_EQ(
        next.Nth("dump", 0, "/UI/Play/SettingsPanel/Panel/TextSize/Label")["components"]["Text"]["text"],
        "TEXTO NORMAL"); // it was large, and the tap made it normal again
}

TEST(LanguageSetting, AFetchedLanguageIsStoredOnceItIsSpokenAndOneThatCannotBeHadIsNot) {
    engine::EngineScope scope;
    engine::MemoryStore store;
    engine::SetStore(&store);
    engine::testing::TempDirectory dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir / "assets/strings");
    for (const char* name : {"en.json", "languages.json"})
        fs::copy_file(fs::path("assets/strings") / name, fs::path(dir / "assets/strings") / name);
    engine::SceneManager::SetAssetRoot(dir.path());
    std::function<void(bool)> pending;
    engine::locale::Locale::SetTableFetch(
        [&](const std::string&, std::function<void(bool)> done) { pending = std::move(done); });
    using namespace Korvel;

    LanguageSetting::Select("es"); // offline, never fetched
    ASSERT_TRUE(pending);
    std::exchange(pending, nullptr)(false);
    EXPECT_EQ(engine::locale::Locale::language(), "en");
    EXPECT_FALSE(store.HasKey("Language"));

    LanguageSetting::Select("es");
    EXPECT_FALSE(store.HasKey("Language")); // not yet: the table is on its way
    fs::copy_file("assets/strings/es.json", fs::path(dir / "assets/strings") / "es.json");
    std::exchange(pending, nullptr)(true);
    EXPECT_EQ(engine::locale::Locale::language(), "es");
    EXPECT_EQ(store.GetString("Language"), "es");
    engine::SetStore(nullptr);
}

} // namespace
