// Every text of the interface in every language, at normal and at large text size, laid out with the
// glyphs the build ships (and the language's glyph pack) on a 360x640 phone: each must fit its box,
// and every letter of every table must have a glyph. The glyphs are rasterised here the way the
// font baker bakes them, from the same plan.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/EngineScope.h"
#include "engine/core/File.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/locale/Locale.h"
#include "engine/locale/StringTableFile.h"
#include "engine/render/Atlas.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphPlan.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/storage/TextSizeSetting.h"
#include "game/ui/LanguageSettingButton.h"
#include "game/ui/TelemetryPromptController.h"
#include "game/ui/TextSizeSettingButton.h"

namespace {

using engine::locale::Locale;
using engine::locale::StringTable;
using engine::render::Font;

// An absolute path on the machine that runs the test, unlike the asset paths below, which are
// relative and need the working directory to be the one that holds assets/. Without this font
// installed the read in TheGlyphs fails its check.
constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Everything the tests measure with, built in one order: the string tables give the plan, the plan
// says which letters to rasterise, and the two font files give their shapes. The packs are keyed
// by pack name, which is what a table's glyphPack is looked up by.
struct Glyphs {
    std::vector<StringTable> tables;
    engine::render::GlyphPlan plan;
    // The raw bytes of the two font files. The glyph sources below point at these vectors instead
    // of holding copies, so both must be filled before rasterising and left alone during it.
    std::vector<uint8_t> latin, cjk;
    engine::render::BakedFont shipped;
    std::map<std::string, engine::render::BakedFont> packs;
};

// The shipped glyphs and the packs, once for the whole test program.
const Glyphs& TheGlyphs() {
    // The initialiser runs on the first call only, so a failed check in it is reported under
    // whichever test calls first. The checks are EXPECT because ASSERT returns without a value,
    // which a lambda returning a pointer cannot do; after a failure the building goes on with what
    // it has.
    static const std::unique_ptr<Glyphs> glyphs = [] {
        auto g = std::make_unique<Glyphs>();
        std::vector<std::string> languages;
        std::string error;
        EXPECT_TRUE(engine::ReadLanguageList("assets/strings/languages.json", languages, error)) << error;
        for (const std::string& language : languages) {
            g->tables.emplace_back();
            EXPECT_TRUE(engine::ReadStringTable("assets/strings/" + language + ".json", language,
                                                g->tables.back(), error))
                << error;
        }
        // Needs every table read first: letters of a table added later would be in neither the
        // shipped set nor a pack.
        g->plan = engine::render::PlanGlyphs(g->tables);
        EXPECT_TRUE(engine::ReadFileBytes("assets/fonts/DejaVuSans-Bold.ttf", g->latin));
        EXPECT_TRUE(engine::ReadFileBytes(kCjkFont, g->cjk, size_t{64} << 20)) << kCjkFont;
        // The shipped set takes its own letters from the Latin file, then from each pack's face
        // just the letters of nameCodepoints, so that the language setting can show those names
        // without their packs being loaded.
        std::vector<engine::render::GlyphSource> shipped = {{&g->latin, 0, g->plan.shipped}};
        for (const auto& pack : g->plan.packs)
            shipped.push_back({&g->cjk, engine::render::CjkFaceOf(pack.name), pack.nameCodepoints});
        std::vector<uint32_t> missing;
        EXPECT_TRUE(
            engine::render::RasteriseGlyphs(g->latin, shipped, Font::kBakeSize, g->shipped, error, &missing))
            << error;
        EXPECT_TRUE(missing.empty()) << "the shipped fonts lack " << missing.size() << " letters, first U+"
                                     << std::hex << (missing.empty() ? 0 : missing[0]);
        for (const auto& pack : g->plan.packs) {
            // The list is shared by all the rasterising calls, so it is emptied for each pack;
            // otherwise letters reported for one pack could be blamed on the next.
            missing.clear();
            EXPECT_TRUE(engine::render::RasteriseGlyphs(
                g->latin, {{&g->cjk, engine::render::CjkFaceOf(pack.name), pack.codepoints}}, Font::kBakeSize,
                g->packs[pack.name], error, &missing))
                << error;
            EXPECT_TRUE(missing.empty()) << pack.name << " lacks " << missing.size() << " letters";
        }
        return g;
    }();
    return *glyphs;
}

// The font a player of language sees: the shipped glyphs and the language's pack.
struct LanguageFont {
    engine::render::Atlas atlas;
    Font font;
    explicit LanguageFont(const StringTable& table) {
        const Glyphs& g = TheGlyphs();
        // The shipped glyphs go in first and the pack on top of them, both into this object's own
        // atlas, so one language's pack cannot hide a letter that another language lacks. The at()
        // below throws if a table names a pack the plan did not make.
        EXPECT_TRUE(font.Add(g.shipped, atlas));
        if (!table.glyphPack.empty()) {
            EXPECT_TRUE(font.AddPack(g.packs.at(table.glyphPack), atlas));
        }
    }
};

TEST(TextLayout, EveryLetterOfEveryTableHasAGlyph) {
    for (const StringTable& table : TheGlyphs().tables) {
        LanguageFont f(table);
        for (uint32_t cp : engine::render::CodepointsOf(table))
            EXPECT_TRUE(f.font.Has(cp) || cp == ' ') << table.language << " U+" << std::hex << cp;
        // The language setting names every language in its own letters, whatever is spoken.
        for (const StringTable& other : TheGlyphs().tables)
            for (size_t i = 0; i < other.name.size();) {
                // NextCodepoint moves i past the letter it reads; the loop has no step of its own.
                const uint32_t cp = engine::NextCodepoint(other.name, i);
                EXPECT_TRUE(f.font.Has(cp) || cp == ' ') << table.language << ": " << other.name;
            }
    }
}

// One label of the interface, where it sits on the screen and what it can show.
struct Label {
    // Object names joined from the root down, such as /UI/Finish/LosePanel/Tip. Shown uses it as a
    // key, so it must match the scene's names exactly.
    std::string path;
    // Owned by the scene, so a label must not outlive the scene it was collected from.
    const engine::ui::Text* text;
    engine::ui::ScreenRect box;
};

// Walks the tree depth first, handing each object's box to its children as their parent box. An
// object without a UiRect passes on the box it was given. Whether an object is active is not
// asked, so the win and lose panels are both collected.
void Collect(engine::Object& object, const engine::ui::ScreenRect& parent, float scale,
             const std::string& path, std::vector<Label>& out) {
    engine::ui::ScreenRect rect = parent;
    if (const auto* r = object.GetComponent<engine::ui::UiRect>()) rect = r->Compute(parent, scale);
    const std::string here = path + "/" + object.name();
    if (const auto* t = object.GetComponent<engine::ui::Text>()) out.push_back({here, t, rect});
    for (engine::Transform* child : object.transform().children())
        Collect(child->object(), rect, scale, here, out);
}

std::vector<Label> ScreenLabels(engine::Scene& scene) {
    std::vector<Label> labels;
    for (engine::Object* root : scene.roots()) {
        const auto* canvas = root->GetComponent<engine::ui::Canvas>();
        // Roots without a canvas, or with one in another mode, are skipped with everything under
        // them.
        if (!canvas || canvas->mode != engine::ui::CanvasMode::Screen) continue;
        const engine::ui::ScreenRect screen = canvas->rect();
        for (engine::Transform* child : root->transform().children())
            Collect(child->object(), screen, canvas->scaleFactor(), "/" + root->name(), labels);
    }
    return labels;
}

// The texts a label can show in this language: its table text (with a long number where it counts
// one), or for the labels code fills, what code puts there.
std::vector<std::string> Shown(const Label& label, const engine::Object& object) {
    // The first case that matches wins: a label under one of the two setting buttons, then a path
    // in the table, then the label's own textId.
    const engine::ui::Text& t = *label.text;
    const engine::Object* parent =
        object.transform().parent() ? &object.transform().parent()->object() : nullptr;
    if (parent && parent->GetComponent<Korvel::LanguageSettingButton>()) {
        std::vector<std::string> names;
        for (const std::string& language : Locale::available())
            names.push_back(Locale::NameOf(language));
        return names;
    }
    if (parent && parent->GetComponent<Korvel::TextSizeSettingButton>())
        return {Locale::Text("settings.text.normal"), Locale::Text("settings.text.large")};
    // The map is built once but the language changes between calls, so it holds functions that
    // look the text up when called. Stored strings would stay in the first language tested.
    // Numbers are given as large ones, such as chapter 999 or 100 percent, to get a wide text.
    static const std::map<std::string, std::vector<std::function<std::string()>>> byCode = {
        {"/UI/Play/TopBar/LevelFrom", {[] { return Locale::Format("hud.chapter", 999); }}},
        {"/UI/Play/UpgradePanel/Range/Number", {[] { return Locale::Text("upgrade.max"); }}},
        {"/UI/Finish/WinPanel/UnlockPercent", {[] { return Locale::Percent(100); }}},
        {"/Canvas/Footer", {[] { return Locale::Text("boot.ready"); }, [] { return Locale::Percent(100); }}},
        {"/UI/Play/SettingsPanel/Panel/Motion/Label",
         {[] { return Locale::Text("settings.motion.on"); },
          [] { return Locale::Text("settings.motion.off"); }}},
        {"/UI/Play/UpgradePanel/Damage/Hint", {[] { return Locale::Format("upgrade.need", 999); }}},
        {"/UI/Play/SettingsPanel/Panel/Telemetry/Label",
         {[] { return Locale::Text("settings.telemetry.on"); },
          [] { return Locale::Text("settings.telemetry.off"); }}},
        {"/UI/TelemetryPrompt/Box/Panel/Question",
         {[] { return Korvel::TelemetryPromptController::Wrapped(Locale::Text("telemetry.ask"), 24); },
          [] { return Korvel::TelemetryPromptController::Wrapped(Locale::Text("telemetry.crash"), 24); }}},
        {"/UI/Finish/LosePanel/Cause",
         {[] { return Locale::Text("loss.enemy"); }, [] { return Locale::Text("loss.gauntlet"); }}},
        {"/UI/Finish/LosePanel/Tip",
         {[] { return Locale::Text("loss.enemy.tip"); }, [] { return Locale::Text("loss.gauntlet.tip"); }}},
    };
    if (auto it = byCode.find(label.path); it != byCode.end()) {
        std::vector<std::string> texts;
        for (const auto& make : it->second)
            texts.push_back(make());
        return texts;
    }
    // With an empty list the label is not measured at all.
    if (t.textId.empty()) return {}; // a number the game writes, the same digits in every language
    return {Locale::Format(t.textId, t.textNumber)};
}

class TextLayoutTest : public ::testing::TestWithParam<bool> {};

TEST_P(TextLayoutTest, EveryTextFitsItsBoxInEveryLanguageAt360x640) {
    const bool large = GetParam();
    const float textScale = large ? Korvel::TextSizeSetting::kLargeScale : 1.0f;
    for (const StringTable& table : TheGlyphs().tables) {
        // Declared before the font and the scenes, so it is destroyed after them; each language
        // starts with a new one.
        engine::EngineScope scope;
        // Set before the scenes load, as the canvas rects and scale factors that the labels are
        // measured by are read afterwards.
        engine::Input::SetScreenSize({360.0f, 640.0f});
        ASSERT_TRUE(Locale::Use(table.language));
        LanguageFont f(table);
        for (const char* file : {"assets/scenes/game.json", "assets/scenes/boot.json"}) {
            engine::Scene scene(file);
            const engine::LoadResult loaded = engine::LoadSceneFile(file, scene, file);
            ASSERT_TRUE(loaded.ok) << loaded.error;
            for (const Label& label : ScreenLabels(scene)) {
                const engine::ui::Canvas* canvas = engine::ui::FindCanvas(label.text->object());
                // A fontSize of 30 on a canvas scaled by 0.5 gives 15 px at normal text size;
                // large text multiplies that by kLargeScale.
                const float px = label.text->fontSize * (canvas ? canvas->scaleFactor() : 1.0f) * textScale;
                for (const std::string& text : Shown(label, label.text->object())) {
                    // At large size a label grows as far as its box has room (never below normal).
                    const float normal = px / textScale;
                    const float drawn =
                        large ? f.font.FitSize(text, px, normal, {label.box.width, label.box.height}, true)
                              : px;
                    std::vector<engine::render::GlyphQuad> quads;
                    engine::Vec2 size;
                    f.font.Layout(text, drawn, quads, size);
                    // The slack is 5% and half a pixel: a box 100 px wide accepts text up to 105.5
                    // px.
                    EXPECT_LE(size.x, label.box.width * 1.05f + 0.5f)
                        << table.language << (large ? " large" : "") << ": " << label.path << " \"" << text
                        << "\" is " << size.x << " px wide in a box of " << label.box.width;
                    EXPECT_LE(size.y, label.box.height * 1.05f + 0.5f)
                        << table.language << (large ? " large" : "") << ": " << label.path << " \"" << text
                        << "\" is " << size.y << " px high in a box of " << label.box.height;
                }
            }
        }
    }
}

// Runs the test once per text size, with false named Normal and true named Large in the test's
// name.
INSTANTIATE_TEST_SUITE_P(TextSizes, TextLayoutTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Large" : "Normal"); });

} // namespace
