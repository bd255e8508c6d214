// Scene loading: a table of bad inputs with their one message each, a good scene with every value
// kind and references in any order, includes, template copies that remap internal references, and
// the dump of a component.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/data/Dump.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "tests/engine/store/TempDirectory.h"

namespace datatest {

// Feeds scene text to the loader and checks either the one message of a failure or the objects,
// assets and references that were built. The types in datatest exist for this: they describe their
// fields to the loader and are registered by name, so the text can ask for them. Load wraps the
// call for text held in memory, the SceneLoaderFiles fixture adds files in a temporary folder, and
// LoadNamedScene is tried with scene names. One good scene serves the loading, copying and dumping
// tests, while bad inputs go through a table.
enum class Mood { Calm, Angry };
// The values are single bits so that they can be combined: Sound and Smell together are 2 | 4 = 6.
enum Senses : uint32_t { kSight = 1, kSound = 2, kSmell = 4 };

} // namespace datatest

// The datatest namespace is closed around the two specialisations because a template of engine
// cannot be specialised inside it. They also have to come before LoaderHolder, whose fields use
// these enums. The order of the values is the order in which the error message lists the accepted
// names.
template <> struct engine::EnumInfo<datatest::Mood> {
    static constexpr std::pair<datatest::Mood, const char*> values[] = {{datatest::Mood::Calm, "Calm"},
                                                                        {datatest::Mood::Angry, "Angry"}};
    // Not flags: the text gives one name as a string, such as "Angry".
    static constexpr bool flags = false;
};

template <> struct engine::EnumInfo<datatest::Senses> {
    static constexpr std::pair<datatest::Senses, const char*> values[] = {
        {datatest::kSight, "Sight"}, {datatest::kSound, "Sound"}, {datatest::kSmell, "Smell"}};
    // Flags: the text gives an array of names whose bits are joined, and an error path ends in the
    // index of the bad name, as in /senses/1.
    static constexpr bool flags = true;
};

namespace datatest {

// A plain record, neither component nor asset, so it is not registered. It is read in place as a
// nested object, both as an element of LoaderLayout's list and as a single field of LoaderHolder.
// An unknown key in it is reported without a type name.
struct LoaderChunk {
    int32_t count = 0;
    // Points at an object the record does not own. The text gives a path, with a leading / for a
    // placed object or @ for a template.
    engine::Object* spawn = nullptr;
    static void DescribeFields(engine::Fields<LoaderChunk>& f) {
        f.Field("count", &LoaderChunk::count);
        f.Field("spawn", &LoaderChunk::spawn);
    }
};

// An asset that components refer to by name. Its chunks hold object references, so loading it also
// shows that an asset can point at objects and templates read after it.
class LoaderLayout : public engine::Asset {
    TB_ASSET(LoaderLayout)
public:
    std::vector<LoaderChunk> chunks;
    // An entry may have three numbers or four; with three the alpha becomes 255.
    std::vector<engine::Color32> colors;
    static void DescribeFields(engine::Fields<LoaderLayout>& f) {
        f.Field("chunks", &LoaderLayout::chunks);
        f.Field("colors", &LoaderLayout::colors);
    }
};
TB_REGISTER_ASSET(LoaderLayout)

class LoaderPart : public engine::Component {
    TB_COMPONENT(LoaderPart)
public:
    // The good scene gives 9 to the placed part and 5 to the one in the template, so a test can
    // tell which part a reference reached.
    int32_t hp = 0;
    static void DescribeFields(engine::Fields<LoaderPart>& f) { f.Field("hp", &LoaderPart::hp); }
};
// Registration is what lets the text ask for the type by this name; a name that was not registered
// fails as "Nope" does in the table.
TB_REGISTER_COMPONENT(LoaderPart, 0)

class LoaderHolder : public engine::Component {
    TB_COMPONENT(LoaderHolder)
public:
    int32_t healthPoint = 1;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    // Written in the text as three angles in degrees and held as a quaternion, so a value read
    // back can differ by rounding.
    engine::Quat turn = engine::IdentityQuat();
    engine::Color color;
    engine::Color32 tint;
    Mood mood = Mood::Calm;
    Senses senses = kSight;
    // Given as layer names. With the good scene's layers, Player is bit 1 and Blade is bit 2.
    engine::LayerMask mask;
    // This field and the next two take the same kind of path; the member's type decides what is
    // fetched: the object, its transform, or its LoaderPart. A path to an object without that
    // component is an error. None of these pointers owns its target.
    engine::Object* go = nullptr;
    engine::Transform* tr = nullptr;
    LoaderPart* part = nullptr;
    // Looked up by asset name among assets of this type, so copies of the holder share one layout.
    LoaderLayout* layout = nullptr;
    std::vector<float> weights;
    std::vector<engine::Object*> gos;
    LoaderChunk chunk;
    // The strings are the keys read from the text and written by the dump. Changing one breaks the
    // scenes below and the expected error paths, even though the code still compiles.
    static void DescribeFields(engine::Fields<LoaderHolder>& f) {
        f.Field("healthPoint", &LoaderHolder::healthPoint);
        f.Field("speed", &LoaderHolder::speed);
        f.Field("flag", &LoaderHolder::flag);
        f.Field("label", &LoaderHolder::label);
        f.Field("size", &LoaderHolder::size);
        f.Field("offset", &LoaderHolder::offset);
        f.Field("turn", &LoaderHolder::turn);
        f.Field("color", &LoaderHolder::color);
        f.Field("tint", &LoaderHolder::tint);
        f.Field("mood", &LoaderHolder::mood);
        f.Field("senses", &LoaderHolder::senses);
        f.Field("mask", &LoaderHolder::mask);
        f.Field("go", &LoaderHolder::go);
        f.Field("tr", &LoaderHolder::tr);
        f.Field("part", &LoaderHolder::part);
        f.Field("layout", &LoaderHolder::layout);
        f.Field("weights", &LoaderHolder::weights);
        f.Field("gos", &LoaderHolder::gos);
        f.Field("chunk", &LoaderHolder::chunk);
    }
};
TB_REGISTER_COMPONENT(LoaderHolder, 0)

// Fields with bounds: a number, each component of a vector, each element of a list, a list's length.
class LoaderRanged : public engine::Component {
    TB_COMPONENT(LoaderRanged)
public:
    float reach = 0.0f;
    engine::Vec3 spot{0.0f};
    std::vector<int32_t> counts;
    std::vector<float> few;
    static void DescribeFields(engine::Fields<LoaderRanged>& f) {
        // Both bounds belong to the range: 0 and 10 load, while -0.5 and 1e30 are refused.
        f.Field("reach", &LoaderRanged::reach, engine::Range{0, 10});
        // The range applies to each component separately, so the error path carries the
        // component's index: /spot/2 for a bad z.
        f.Field("spot", &LoaderRanged::spot, engine::Range{-10000, 10000});
        f.Field("counts", &LoaderRanged::counts, engine::Range{0, 9});
        // Limits the number of entries, not their values: two load, three are refused.
        f.Field("few", &LoaderRanged::few, engine::Length{2});
    }
};
TB_REGISTER_COMPONENT(LoaderRanged, 0)

class LoaderManager : public engine::Component {
    TB_COMPONENT(LoaderManager)
    TB_SINGLETON(LoaderManager)
public:
    // Has no fields; the type is here for its singleton rule. A second one in a scene is refused,
    // with a message that gives the path of the first.
    static void DescribeFields(engine::Fields<LoaderManager>&) {}
};
TB_REGISTER_SINGLETON(LoaderManager, 0)

} // namespace datatest

namespace {

using datatest::LoaderHolder;
using datatest::LoaderLayout;
using datatest::LoaderPart;

// Loads text under the name "test.json", which starts the messages about that text. Without a root
// the includes are looked up in a folder that does not exist, so such a test cannot pick up a file
// by chance.
engine::LoadResult Load(const std::string& text, engine::Scene& scene, const std::string& root = "") {
    engine::LoadOptions options;
    options.assetRoot = root.empty() ? "/nonexistent-asset-root" : root;
    return engine::LoadSceneText(text, scene, "test.json", options);
}

// Plain pointers are enough here, because the table is filled with string literals, which live as
// long as the program.
struct BadCase {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// A failing case is then shown by its name instead of its raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Each holds one fault; the message is the loader's whole output.
const BadCase kBadCases[] = {
    {"bad JSON", "{\n  \"objects\": [}\n",
     "test.json: bad JSON at line 2, column 15: syntax error while parsing value - "
     "unexpected '}'; expected '[', '{', or a literal"},
    {"not an object", "[1]", "test.json: expected an object, got [1]"},
    {"unknown top-level key", R"({"object": []})", "test.json: /object: unknown key \"object\""},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "test.json: /objects/0/components/0/type: unknown component type \"Nope\""},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"helthPoint": 2}}]}]})",
     "test.json: /objects/0/components/0/fields/helthPoint: unknown field \"helthPoint\" of LoaderHolder"},
    {"integer given a string",
     R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "LoaderHolder", "fields": {"healthPoint": "two"}}]}]})",
     "test.json: /objects/1/components/0/fields/healthPoint: expected an integer, got \"two\""},
    {"integer given a fraction",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"healthPoint": 2.5}}]}]})",
     "test.json: /objects/0/components/0/fields/healthPoint: expected an integer, got 2.5"},
    {"integer out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"healthPoint": 3000000000}}]}]})",
     "test.json: /objects/0/components/0/fields/healthPoint: expected an integer from -2147483648 to "
     "2147483647, got "
     "3000000000"},
    {"number given a boolean",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"speed": true}}]}]})",
     "test.json: /objects/0/components/0/fields/speed: expected a number, got true"},
    {"boolean given a number",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"flag": 1}}]}]})",
     "test.json: /objects/0/components/0/fields/flag: expected a boolean, got 1"},
    {"string given null",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"label": null}}]}]})",
     "test.json: /objects/0/components/0/fields/label: expected a string, got null"},
    {"vector of the wrong size",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"offset": [1, 2]}}]}]})",
     "test.json: /objects/0/components/0/fields/offset: expected an array of 3 numbers, got [1,2]"},
    {"object position not numbers", R"({"objects": [{"name": "A", "position": [0, "up", 0]}]})",
     "test.json: /objects/0/position: expected an array of 3 numbers, got [0,\"up\",0]"},
    {"8-bit colour out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"tint": [300, 0, 0, 255]}}]}]})",
     "test.json: /objects/0/components/0/fields/tint: expected an array of 4 integers from 0 to 255 [r, g, "
     "b, a], got "
     "[300,0,0,255]"},
    {"dangling reference",
     R"({"objects": [{"name": "Level"}, {"name": "A", "components": [{"type": "LoaderHolder", "fields": {"go": "/Level/Nope"}}]}]})",
     "test.json: /objects/1/components/0/fields/go: no object at path \"/Level/Nope\""},
    {"dangling template reference",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"gos": ["/A", "@Nope"]}}]}]})",
     "test.json: /objects/0/components/0/fields/gos/1: no object at path \"@Nope\""},
    {"component reference without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"part": "/A"}}]}]})",
     "test.json: /objects/0/components/0/fields/part: no LoaderPart on object \"/A\""},
    {"bad enum value",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"mood": "Sleepy"}}]}]})",
     "test.json: /objects/0/components/0/fields/mood: expected one of Calm, Angry, got \"Sleepy\""},
    {"bad flag name",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"senses": ["Sight", "Taste"]}}]}]})",
     "test.json: /objects/0/components/0/fields/senses/1: expected one of Sight, Sound, Smell, got "
     "\"Taste\""},
    {"unknown object layer",
     R"({"layers": ["Default", "Player"], "objects": [{"name": "A", "layer": "Blade"}]})",
     "test.json: /objects/0/layer: unknown layer \"Blade\""},
    {"unknown layer in a mask",
     R"({"layers": ["Player"], "objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"mask": ["Player", "Gate"]}}]}]})",
     "test.json: /objects/0/components/0/fields/mask/1: unknown layer \"Gate\""},
    {"unknown layer in the collision matrix",
     R"({"layers": ["Player"], "collision": {"ignore": [["Player", "Blade"]]}})",
     "test.json: /collision/ignore/0/1: unknown layer \"Blade\""},
    {"duplicate layer", R"({"layers": ["Player", "Player"]})",
     "test.json: /layers/1: a second layer named \"Player\""},
    {"unknown asset type", R"({"assets": [{"type": "Texture", "name": "T"}]})",
     "test.json: /assets/0/type: unknown asset type \"Texture\""},
    {"unknown asset name",
     R"({"assets": [{"type": "LoaderLayout", "name": "L1"}], "objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"layout": "L2"}}]}]})",
     "test.json: /objects/0/components/0/fields/layout: no LoaderLayout named \"L2\""},
    {"bad record field inside an asset",
     R"({"assets": [{"type": "LoaderLayout", "name": "L1", "fields": {"chunks": [{"count": 1}, {"cont": 2}]}}]})",
     "test.json: /assets/0/fields/chunks/1/cont: unknown field \"cont\""},
    {"second singleton",
     R"({"objects": [{"name": "M", "components": [{"type": "LoaderManager"}]}, {"name": "N", "children": [{"name": "M2", "components": [{"type": "LoaderManager"}]}]}]})",
     "test.json: /objects/1/children/0/components/0: a second LoaderManager (the first is on \"/M\")"},
    {"missing include file", R"({"assets": [{"include": "assets/levels/none.json"}]})",
     "test.json: /assets/0/include: missing include file \"assets/levels/none.json\""},
    {"include leaving the asset root", R"({"assets": [{"include": "../secret.json"}]})",
     "test.json: /assets/0/include: bad include path \"../secret.json\" (relative to the folder holding "
     "assets/, "
     ".json)"},
    {"object without a name", R"({"objects": [{"layer": "Default"}]})",
     "test.json: /objects/0: missing \"name\""},
    {"misspelt object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "test.json: /objects/0/postion: unknown key \"postion\""},
    {"ranged number above its range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderRanged", "fields": {"reach": 1e30}}]}]})",
     "test.json: /objects/0/components/0/fields/reach: expected a number from 0 to 10, got 1e+30"},
    {"ranged number below its range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderRanged", "fields": {"reach": -0.5}}]}]})",
     "test.json: /objects/0/components/0/fields/reach: expected a number from 0 to 10, got -0.5"},
    {"ranged number of the wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderRanged", "fields": {"reach": "far"}}]}]})",
     "test.json: /objects/0/components/0/fields/reach: expected a number, got \"far\""},
    {"ranged vector component",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderRanged", "fields": {"spot": [0, 0, 20001]}}]}]})",
     "test.json: /objects/0/components/0/fields/spot/2: expected a number from -10000 to 10000, got 20001"},
    {"ranged list element",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderRanged", "fields": {"counts": [1, 50]}}]}]})",
     "test.json: /objects/0/components/0/fields/counts/1: expected an integer from 0 to 9, got 50"},
    {"list longer than its length",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderRanged", "fields": {"few": [1, 2, 3]}}]}]})",
     "test.json: /objects/0/components/0/fields/few: expected at most 2 entries, got 3"},
    {"copy of a missing template", R"({"objects": [{"prefab": "@Gate"}]})",
     "test.json: /objects/0/prefab: no object at path \"@Gate\""},
};

class SceneLoaderBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderBadInput, FailsWithItsOneMessage) {
    // A fresh scene for each case, so objects or layers left by a failed load cannot affect the
    // next one.
    engine::Scene scene;
    const engine::LoadResult result = Load(GetParam().text, scene);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, GetParam().message);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so other
// characters become underscores: "bad JSON" turns into bad_JSON. Names in the table must still
// differ after this replacement.
INSTANTIATE_TEST_SUITE_P(Table, SceneLoaderBadInput, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Unlike BadCase this one owns its strings, since its texts and messages are put together at run
// time.
struct HostileCase {
    const char* name;
    std::string text;
    std::string message;
};

// Joins n copies of s, so "[" three times gives "[[["; with n at 0 the result is empty.
std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Inputs built to exhaust the stack: nesting is capped where the text is read, and a value is quoted
// from its start only.
TEST(SceneLoader, DeeplyNestedTextFailsWithItsOneMessage) {
    // Ends where the label's value would begin. Still open at that point are the scene, the
    // objects list, the object, the components list, the component and its fields, which makes six
    // levels.
    const std::string kFieldPrefix =
        R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"label": )";
    // The first 512 brackets fill columns 1 to 512, so the one that goes too deep stands in column
    // 513.
    const std::string tooDeep =
        "test.json: bad JSON at line 1, column 513: arrays and objects nest more than 512 deep";
    // In the field case one repeat is five characters long, so 506 of them lie before the
    // offending brace and the column is 5 * 506 + 1 past the prefix. The last case nests only
    // about 300 deep, so it parses; it fails later because a name must be a string, and the
    // message quotes the first 60 characters.
    const HostileCase cases[] = {
        {"closed", Repeat("[", 100000) + Repeat("]", 100000), tooDeep},
        {"never closed", Repeat("[", 100000), tooDeep},
        // The prefix opens six; the 507th "{\"a\":" opens the 513th.
        {"inside a field", kFieldPrefix + Repeat("{\"a\":", 100000),
         "test.json: bad JSON at line 1, column " + std::to_string(kFieldPrefix.size() + 5 * 506 + 1) +
             ": arrays and objects nest more than 512 deep"},
        {"quoted from its start", "{\"objects\": [{\"name\": " + Repeat("[", 300) + Repeat("]", 300) + "}]}",
         "test.json: /objects/0/name: expected a string, got " + Repeat("[", 60) + "..."},
    };
    for (const HostileCase& c : cases) {
        engine::Scene scene;
        const engine::LoadResult result = Load(c.text, scene);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, c.message) << c.name;
    }
}

TEST(SceneLoader, BracketsInStringsAndCommentsDoNotCountAsNesting) {
    engine::Scene scene;
    // 600 brackets exceed the cap of 512 in the line comment, in the block comment and in the
    // string, so counting them in any one of the three would fail the load. In the string an
    // escaped quote follows each bracket; taking it for the end of the string would leave later
    // brackets outside.
    const std::string text =
        "// " + Repeat("[", 600) + "\n/* " + Repeat("{", 600) + " */\n" +
        R"({"objects": [{"name": "A", "components": [{"type": "LoaderHolder", "fields": {"label": ")" +
        Repeat("[\\\"", 600) + R"("}}]}]})";
    const engine::LoadResult result = Load(text, scene);
    ASSERT_TRUE(result.ok) << result.error;
    // Once the escapes are read, the label holds a bracket and a plain quote, 600 times over.
    EXPECT_EQ(scene.Find("/A")->GetComponent<LoaderHolder>()->label, Repeat("[\"", 600));
}

// A scene's files: includes stay inside the asset root (links resolved), their number, the objects
// they make and their size are capped, and a scene name reaches only a file below assets/scenes/.
class SceneLoaderFiles : public ::testing::Test {
protected:
    // Creates the folders on the way and replaces an existing file. The stream is a temporary, so
    // it is closed, and the text written out, before the next statement can load the file.
    void Write(const std::string& rel, const std::string& text) {
        const std::filesystem::path path = root_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The scene ends with the call, so this suits tests that look only at the result and not at
    // the loaded objects.
    engine::LoadResult LoadHere(const std::string& text) {
        engine::Scene scene;
        return Load(text, scene, root_.string());
    }

    // Must stay the first member: the two paths below are built from its path, and members are
    // initialised in the order they are declared.
    engine::testing::TempDirectory dir_;
    std::filesystem::path root_ = std::filesystem::path(dir_.path()) / "game";
    // A sibling of the asset root within the same temporary directory. Nothing creates it until a
    // test needs it.
    std::filesystem::path outside_ = std::filesystem::path(dir_.path()) / "outside";
};

TEST_F(SceneLoaderFiles, AnIncludeLinkedToAFileOutsideTheAssetRootIsRefused) {
    Write("assets/levels/good.json", R"({"type": "LoaderLayout", "name": "L1"})");
    std::filesystem::create_directories(outside_);
    std::ofstream(outside_ / "secret.json") << R"({"type": "LoaderLayout", "name": "L2"})";
    // The include path itself looks ordinary, with no ".." in it; only following the link shows
    // that the file lies elsewhere. The next line does the same with a linked folder, where the
    // last part of the path is a real file.
    std::filesystem::create_symlink(outside_ / "secret.json", root_ / "assets/levels/evil.json");
    std::filesystem::create_directory_symlink(outside_, root_ / "assets/away");

    // The plain include loads from the same folder, so the refusals below come from the links and
    // not from the root or the file format.
    EXPECT_TRUE(LoadHere(R"({"assets": [{"include": "assets/levels/good.json"}]})").ok);
    EXPECT_EQ(
        LoadHere(R"({"assets": [{"include": "assets/levels/evil.json"}]})").error,
        "test.json: /assets/0/include: include file \"assets/levels/evil.json\" is outside the asset root");
    EXPECT_EQ(
        LoadHere(R"({"assets": [{"include": "assets/away/secret.json"}]})").error,
        "test.json: /assets/0/include: include file \"assets/away/secret.json\" is outside the asset root");
}

TEST_F(SceneLoaderFiles, IncludesObjectsAndSizeArePerSceneCapped) {
    // Three files, each including the next ten times: 1 + 10 + 100 + 1000 includes; each of the ten
    // includes of b.json reads 111 files, so the tenth is the 1001st.
    for (const char* file : {"a", "b", "c"}) {
        // Turns "a" into "b", "b" into "c" and "c" into "d", so the three files form a chain that
        // ends in d.json.
        const std::string next = std::string(1, static_cast<char>(file[0] + 1));
        Write(std::string("assets/") + file + ".json",
              "[" + Repeat(R"({"include": "assets/)" + next + R"(.json"}, )", 9) + R"({"include": "assets/)" +
                  next + R"(.json"}])");
    }
    // An empty list ends the chain: the includes of it count towards the limit but add no assets.
    Write("assets/d.json", "[]");
    // The file a.json is itself the first include. Nine entries of 111 bring the count to 9 * 111
    // + 1 = 1000, so the entry at index 9 is one too many, and the message names a.json, where
    // that entry stands.
    const engine::LoadResult loops = LoadHere(R"({"assets": [{"include": "assets/a.json"}]})");
    EXPECT_EQ(loops.error, "assets/a.json: /9/include: more than 1000 includes in one scene");

    // 101 objects a file, ten files a list, thirty lists: 30,300 objects from 330 includes.
    Write("assets/group.json",
          R"({"name": "G", "children": [)" + Repeat(R"({"name": "o"}, )", 99) + R"({"name": "o"}]})");
    // Nine entries with a comma and one without, since JSON allows no comma after the last
    // element.
    Write("assets/ten.json",
          "[" + Repeat(R"({"include": "assets/group.json"}, )", 9) + R"({"include": "assets/group.json"}])");
    // One ten.json brings 10 * 101 = 1010 objects for 11 includes. Nineteen make 19,190, so the
    // limit of 20,000 is passed within the twentieth, after at most 220 includes. The limit of
    // 1000 includes therefore cannot be what stops this load.
    const engine::LoadResult many =
        LoadHere(R"({"objects": [)" + Repeat(R"({"include": "assets/ten.json"}, )", 29) +
                 R"({"include": "assets/ten.json"}]})");
    // Compares only the text from the last ": " on, so the test does not depend on which object
    // was being read when the count ran out.
    EXPECT_EQ(many.error.substr(many.error.rfind(": ")), ": more than 20000 objects in one scene");

    Write("assets/huge.json", "");
    // Stretches the empty file to one byte over the limit without the test having to build 16 MB
    // of text.
    std::filesystem::resize_file(root_ / "assets/huge.json", 16u * 1024u * 1024u + 1u);
    EXPECT_EQ(LoadHere(R"({"assets": [{"include": "assets/huge.json"}]})").error,
              "test.json: /assets/0/include: include file \"assets/huge.json\" is larger than 16 MB");
}

TEST_F(SceneLoaderFiles, ASceneNameReachesOnlyAFileBelowTheScenesFolder) {
    // The control case: an ordinary file in the right folder, reached by its bare name without the
    // extension.
    Write("assets/scenes/ok.json", R"({"objects": [{"name": "A"}]})");
    Write("outside.json", R"({"objects": [{"name": "B"}]})");
    // The target lies inside root_ but not below assets/scenes/, and the link is still refused.
    // Being somewhere under the root is not enough for a scene name.
    std::filesystem::create_symlink(root_ / "outside.json", root_ / "assets/scenes/linked.json");
    // An empty message stands for a load that succeeds, which lets the loop derive the expected ok
    // from it.
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"ok", ""},
        {"../../outside", "assets/scenes/../../outside.json: a scene name names a file below assets/scenes/, "
                          "got \"../../outside\""},
        {"/etc/passwd", "assets/scenes//etc/passwd.json: a scene name names a file below assets/scenes/, got "
                        "\"/etc/passwd\""},
        {"linked", "assets/scenes/linked.json: the scene file is outside the asset root"},
        {"none", "assets/scenes/none.json: cannot read the file"},
    };
    for (const auto& c : cases) {
        engine::Scene scene;
        // The name is placed between assets/scenes/ and .json, and that path starts the messages.
        // An absolute name gets the same treatment, which explains the double slash in the
        // expected text.
        const engine::LoadResult result = engine::LoadNamedScene(root_.string(), c.name, scene);
        EXPECT_EQ(result.error, c.message) << c.name;
        EXPECT_EQ(result.ok, c.message.empty()) << c.name;
    }
}

// Fields come before the objects they name, templates after the objects that point into them.
const char* kGoodScene = R"(// comments are allowed
{
    "layers": ["Default", "Player", "Blade"],
    "collision": {"ignore": [["Blade", "Blade"]]},
    "assets": [
        {"type": "LoaderLayout", "name": "Level1", "fields": {
            "chunks": [{"count": 3, "spawn": "@Enemy"}], "colors": [[255, 128, 0], [1, 2, 3, 4]]}}
    ],
    "objects": [
        {"name": "Holder", "layer": "Player", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "LoaderHolder", "fields": {
            "healthPoint": 7, "speed": 2.5, "flag": true, "label": "hi", "size": [1, 2], "offset": [1, 2, 3],
            "turn": [0, 90, 0], "color": [0.5, 0.25, 1, 1], "tint": [10, 20, 30], "mood": "Angry",
            "senses": ["Sound", "Smell"], "mask": ["Player", "Blade"], "go": "/Level/Finish",
            "tr": "/Level/Finish", "part": "/Level/Finish", "layout": "Level1", "weights": [0.5, 2],
            "gos": ["/Level", null, "@Enemy/Body"], "chunk": {"count": 4, "spawn": "/Holder"}}}]},
        {"name": "Level", "active": false, "children": [
            {"name": "Finish", "scale": [2, 2, 2], "components": [{"type": "LoaderPart", "enabled": false, "fields": {"hp": 9}}]}
        ]}
    ],
    "templates": [
        {"name": "Enemy", "layer": "Blade", "components": [{"type": "LoaderHolder", "fields": {
            "go": "@Enemy/Body", "tr": "@Enemy/Body", "part": "@Enemy/Body", "layout": "Level1",
            "gos": ["@Enemy", "/Level/Finish"], "chunk": {"count": 1, "spawn": "@Enemy/Body"}}}],
         "children": [{"name": "Body", "components": [{"type": "LoaderPart", "fields": {"hp": 5}}]}]}
    ]
}
)";

TEST(SceneLoader, GoodSceneLoadsEveryKindAndResolvesReferencesInAnyOrder) {
    engine::EngineScope scope;
    engine::Scene scene;
    const engine::LoadResult result = Load(kGoodScene, scene);
    // Stops the test here on failure, because the lines below follow pointers that exist only
    // after a complete load.
    ASSERT_TRUE(result.ok) << result.error;

    // A layer's number is its position in the "layers" list: Default 0, Player 1, Blade 2.
    EXPECT_EQ(scene.LayerFromName("Blade"), 2);
    // The ignore list names only Blade with Blade; the pair of Player and Blade keeps colliding.
    EXPECT_FALSE(scene.LayersCollide(2, 2));
    EXPECT_TRUE(scene.LayersCollide(1, 2));

    engine::Object* holderObject = scene.Find("/Holder");
    // The parent is inactive, so this also shows that Find reaches objects below an inactive one.
    engine::Object* finish = scene.Find("/Level/Finish");
    // Templates have their own lookup and are named without the @ that marks them in paths.
    engine::Object* enemy = scene.FindTemplate("Enemy");
    ASSERT_TRUE(holderObject && finish && enemy);
    EXPECT_EQ(holderObject->layer(), 1);
    EXPECT_EQ(holderObject->tag(), "Player");
    EXPECT_FALSE(scene.Find("/Level")->activeSelf());
    EXPECT_EQ(finish->transform().localScale(), engine::Vec3(2.0f));
    EXPECT_FALSE(finish->GetComponent<LoaderPart>()->enabled());

    auto* h = holderObject->GetComponent<LoaderHolder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->healthPoint, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->size, engine::Vec2(1.0f, 2.0f));
    // Compared with a tolerance because the angle has gone from degrees to a quaternion and back.
    EXPECT_NEAR(engine::ToEulerDegrees(h->turn).y, 90.0f, 1e-3f);
    EXPECT_EQ(h->color, (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    // The text gives three numbers, so the alpha of 255 is filled in.
    EXPECT_EQ(h->tint, (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(h->mood, datatest::Mood::Angry);
    // Joining two values of an unscoped enum gives an integer, which has to be cast back to the
    // enum type.
    EXPECT_EQ(h->senses, static_cast<datatest::Senses>(datatest::kSound | datatest::kSmell));
    EXPECT_TRUE(h->mask.Contains(1) && h->mask.Contains(2) && !h->mask.Contains(0));
    EXPECT_EQ(h->go, finish);
    EXPECT_EQ(h->tr, &finish->transform());
    EXPECT_EQ(h->part, finish->GetComponent<LoaderPart>());
    ASSERT_NE(h->layout, nullptr);
    EXPECT_EQ(h->layout, scene.FindAsset<LoaderLayout>("Level1"));
    EXPECT_EQ(h->weights, (std::vector<float>{0.5f, 2.0f}));
    // List order and the null entry are kept, so indexes match the text. The last entry points
    // into the template itself, not into a copy of it.
    EXPECT_EQ(h->gos, (std::vector<engine::Object*>{scene.Find("/Level"), nullptr,
                                                    &enemy->transform().Find("Body")->object()}));
    EXPECT_EQ(h->chunk.count, 4);
    // A reference to the object that holds the component, resolved like any other path.
    EXPECT_EQ(h->chunk.spawn, holderObject);

    ASSERT_EQ(h->layout->chunks.size(), 1u);
    // The asset stands before the templates in the text, so this pointer could only be set once
    // the template existed.
    EXPECT_EQ(h->layout->chunks[0].spawn, enemy);
    EXPECT_EQ(h->layout->colors[0], (engine::Color32{255, 128, 0, 255}));
    EXPECT_EQ(h->layout->colors[1], (engine::Color32{1, 2, 3, 4}));
}

TEST(SceneLoader, RangedFieldsTakeTheirBoundsAndEveryValueBetween) {
    engine::EngineScope scope;
    engine::Scene scene;
    // The values sit on the bounds themselves, -10000 and 10000, 0 and 9, and lists of no entries
    // and of two, to show that the limits are inclusive. A few lie in between, such as 0.5 and 3.
    const engine::LoadResult result = Load(R"({"objects": [
        {"name": "Low", "components": [{"type": "LoaderRanged",
            "fields": {"reach": 0, "spot": [-10000, 0, -10000], "counts": [0], "few": []}}]},
        {"name": "High", "components": [{"type": "LoaderRanged",
            "fields": {"reach": 10, "spot": [10000, 0.5, 10000], "counts": [9, 3], "few": [1, 2]}}]}]})",
                                           scene);
    ASSERT_TRUE(result.ok) << result.error;
    const auto* low = scene.Find("/Low")->GetComponent<datatest::LoaderRanged>();
    const auto* high = scene.Find("/High")->GetComponent<datatest::LoaderRanged>();
    EXPECT_EQ(low->reach, 0.0f);
    EXPECT_EQ(low->spot, engine::Vec3(-10000.0f, 0.0f, -10000.0f));
    EXPECT_EQ(high->reach, 10.0f);
    EXPECT_EQ(high->counts, (std::vector<int32_t>{9, 3}));
    EXPECT_EQ(high->few, (std::vector<float>{1.0f, 2.0f}));
}

TEST(SceneLoader, TemplateCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    engine::EngineScope scope;
    engine::Scene scene;
    ASSERT_TRUE(Load(kGoodScene, scene).ok);
    engine::Object* enemy = scene.FindTemplate("Enemy");
    // Copies the whole tree, children included. References into that tree must then lead to the
    // copy's own objects, while references out of it keep their targets.
    engine::Object& copy = scene.CreateCopy(*enemy, engine::Vec3(0.0f, 0.0f, 10.0f), engine::IdentityQuat());
    engine::Object* body = &copy.transform().Find("Body")->object();
    // If the two bodies were one object, the comparisons below would hold even without remapping.
    ASSERT_NE(body, &enemy->transform().Find("Body")->object());

    auto* h = copy.GetComponent<LoaderHolder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->go, body);
    EXPECT_EQ(h->tr, &body->transform());
    EXPECT_EQ(h->part, body->GetComponent<LoaderPart>());
    EXPECT_EQ(h->part->hp, 5);
    EXPECT_EQ(h->chunk.spawn, body);
    // One list mixes both kinds: the template's root becomes the copy, while the placed object
    // outside stays as it was.
    EXPECT_EQ(h->gos, (std::vector<engine::Object*>{&copy, scene.Find("/Level/Finish")}));
    EXPECT_EQ(h->layout, scene.FindAsset<LoaderLayout>("Level1")); // shared, not copied
    EXPECT_EQ(copy.layer(), 2);
}

TEST(SceneLoader, PlacedTemplateCopyTakesItsOverrides) {
    engine::Scene scene;
    // The placed copy stands before its template in the text, so templates may be defined after
    // they are used. Its own "name" and "position" replace those of the template.
    const engine::LoadResult result = Load(R"({
        "objects": [{"name": "Level", "children": [{"prefab": "@Enemy", "name": "E1", "position": [0, 0, 5]}]}],
        "templates": [{"name": "Enemy", "components": [{"type": "LoaderHolder", "fields": {"go": "@Enemy/Body"}}],
                       "children": [{"name": "Body"}]}]})",
                                           scene);
    ASSERT_TRUE(result.ok) << result.error;
    engine::Object* e1 = scene.Find("/Level/E1");
    ASSERT_NE(e1, nullptr);
    EXPECT_EQ(e1->transform().localPosition(), engine::Vec3(0.0f, 0.0f, 5.0f));
    // In the template this reference reads "@Enemy/Body"; in the placed copy it leads to the Body
    // below E1.
    EXPECT_EQ(e1->GetComponent<LoaderHolder>()->go, scene.Find("/Level/E1/Body"));
}

TEST(SceneLoader, IncludedFilesResolveFromTheAssetRootAndNameThemselvesInErrors) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "tb_scene_loader_include";
    std::filesystem::create_directories(root / "assets" / "levels");
    // An included file may hold an array, as here, or a single object, as ui.json does below.
    // Either way its contents take the place of the include entry.
    std::ofstream(root / "assets/levels/good.json")
        << R"([{"type": "LoaderLayout", "name": "L1", "fields": {"chunks": [{"spawn": "@Enemy"}]}}])";
    std::ofstream(root / "assets/levels/bad.json")
        << R"({"type": "LoaderLayout", "name": "L2", "fields": {"colors": 1}})";

    std::ofstream(root / "assets/levels/ui.json") << R"({"name": "UI", "children": [{"name": "Button"}]})";
    std::ofstream(root / "assets/levels/enemies.json") << R"([{"name": "Enemy"}, {"name": "Boss"}])";

    engine::Scene good;
    // Includes are used in three places: the assets, the templates and an object's children.
    const engine::LoadResult ok = Load(R"({"assets": [{"include": "assets/levels/good.json"}],
                                           "templates": [{"include": "assets/levels/enemies.json"}],
                                           "objects": [{"name": "A", "children": [{"include": "assets/levels/ui.json"}]}]})",
                                       good, root.string());
    ASSERT_TRUE(ok.ok) << ok.error;
    // The paths are listed as the text wrote them, relative to the root, in the order in which the
    // includes appear.
    EXPECT_EQ(ok.includes, (std::vector<std::string>{"assets/levels/good.json", "assets/levels/enemies.json",
                                                     "assets/levels/ui.json"}));
    EXPECT_NE(good.Find("/A/UI/Button"), nullptr);
    // Boss is the second entry of its file, so finding it shows that the whole array was taken in.
    EXPECT_NE(good.FindTemplate("Boss"), nullptr);
    ASSERT_NE(good.FindAsset<LoaderLayout>("L1"), nullptr);
    // The reference and its target come from two different included files, so references are
    // resolved across the scene as a whole.
    EXPECT_EQ(good.FindAsset<LoaderLayout>("L1")->chunks[0].spawn, good.FindTemplate("Enemy"));

    engine::Scene bad;
    const engine::LoadResult failed =
        Load(R"({"assets": [{"include": "assets/levels/bad.json"}]})", bad, root.string());
    // The message begins with the included file, and the path starts at that file's own top, with
    // no /assets/0 in front.
    EXPECT_EQ(failed.error, "assets/levels/bad.json: /fields/colors: expected an array, got 1");
    std::filesystem::remove_all(root);
}

TEST(SceneLoader, DumpNamesReferencesByPathAssetsByNameAndEnumsByName) {
    engine::Scene scene;
    ASSERT_TRUE(Load(kGoodScene, scene).ok);
    const engine::Json dump = engine::DumpComponent(*scene.Find("/Holder")->GetComponent<LoaderHolder>());
    // The expected values repeat the good scene's text except where loading filled something in:
    // the tint has gained its alpha of 255. Flags and layers appear as arrays of names again.
    const engine::Json expected = engine::Json::parse(R"({
        "healthPoint": 7, "speed": 2.5, "flag": true, "label": "hi", "size": [1.0, 2.0], "offset": [1.0, 2.0, 3.0],
        "color": [0.5, 0.25, 1.0, 1.0], "tint": [10, 20, 30, 255], "mood": "Angry", "senses": ["Sound", "Smell"],
        "mask": ["Player", "Blade"], "go": "/Level/Finish", "tr": "/Level/Finish", "part": "/Level/Finish",
        "layout": "Level1", "weights": [0.5, 2.0], "gos": ["/Level", null, "@Enemy/Body"],
        "chunk": {"count": 4, "spawn": "/Holder"}})");
    // The rotation is taken out because rounding would break an exact comparison; its angle is
    // checked on its own below, within a tolerance.
    engine::Json withoutTurn = dump;
    withoutTurn.erase("turn");
    EXPECT_EQ(withoutTurn, expected) << dump.dump();
    ASSERT_TRUE(dump["turn"].is_array());
    EXPECT_NEAR(dump["turn"][1].get<float>(), 90.0f, 1e-3f);

    const engine::Json object = engine::DumpObject(*scene.Find("/Holder"));
    EXPECT_EQ(object["position"], engine::Json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_TRUE(object["components"].contains("LoaderHolder"));
}

TEST(SceneLoader, ReadsNoFilesWhenIncludesAreOff) {
    engine::Scene scene;
    engine::LoadOptions options;
    // The refusal comes before the file is looked for: x.json was never written, yet the message
    // speaks of includes and not of a missing file.
    options.allowIncludes = false;
    const engine::LoadResult result =
        engine::LoadSceneText(R"({"assets": [{"include": "assets/x.json"}]})", scene, "fuzz", options);
    EXPECT_EQ(result.error, "fuzz: /assets/0/include: includes are not read here");
}

} // namespace
