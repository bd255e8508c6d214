// The scene loader: parses the scene file (format in SceneLoader.h), builds every asset, template
// and object first, then reads their described fields so that references resolve in any order,
// then places template copies and checks singletons. The first problem found is the one message.
#include "engine/data/SceneLoader.h"

#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/File.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Limits that keep hostile data from exhausting the stack, the memory or the time of a load.
constexpr int kMaxIncludeDepth = 8;
// The depth of the first level is 0 and `ObjectEntry` refuses at this value, so 128 levels load
// and the 129th fails. The count runs on through includes, because `ObjectDocument` is handed the
// depth of the entry that included the file.
constexpr int kMaxObjectDepth = 128;
// One level of objects costs two brackets, the object and its "children" array, so 128 levels use
// about 256 and the object limit is reached well before this one.
constexpr size_t kMaxJsonDepth = 512; // arrays and objects inside one another, per file
// Each include entry counts, so a file named twice counts twice.
constexpr size_t kMaxIncludes = 1000; // files read through includes, per scene
constexpr size_t kMaxObjects = 20000; // objects and templates (copies included), per scene
// Applied to one file at a time: 16777216 bytes still load, one more byte is `kTooLarge`.
constexpr uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr uintmax_t kMaxSceneBytes = 64u * 1024u * 1024u; // the scene file and its includes

std::string Quote(const std::string& s) {
    return DescribeJson(Json(s));
}

enum class ReadStatus { kOk, kMissing, kTooLarge, kUnreadable };

// Uses the error_code overloads, so a file system problem comes back as a status and does not
// throw. A folder or other non-regular file counts as `kMissing`.
ReadStatus ReadFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || ec) return ReadStatus::kMissing;
    // The size is asked for before reading so that an oversized file gets its own status. A limit
    // hit inside `ReadFileText` would show only as `kUnreadable`.
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return ReadStatus::kUnreadable;
    if (size > kMaxFileBytes) return ReadStatus::kTooLarge;
    // Through the C library, so the web download links no stream library for it.
    return ReadFileText(path, out, kMaxFileBytes) ? ReadStatus::kOk : ReadStatus::kUnreadable;
}

// "is larger than 16 MB" and the like, after the name of the file.
std::string ReadProblem(ReadStatus status) {
    // Callers ask only after a status other than `kOk`, so the default case speaks for `kMissing`.
    switch (status) {
    case ReadStatus::kTooLarge:
        return "is larger than " + std::to_string(kMaxFileBytes / (1024u * 1024u)) + " MB";
    case ReadStatus::kUnreadable:
        return "cannot be read";
    default:
        return "does not exist";
    }
}

// True when path, with every symbolic link resolved, lies inside root (resolved too).
bool Inside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    // `canonical` needs the root to exist, so a missing root means nothing is inside it.
    // `weakly_canonical` below also accepts a path whose last parts do not exist yet.
    const fs::path base = fs::canonical(root, ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto b = base.begin();
    for (auto r = real.begin(); b != base.end(); ++b, ++r)
        if (r == real.end() || *r != *b) return false;
    return true;
}

std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t offset) {
    if (offset > text.size()) offset = text.size();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The offset of the first bracket that opens more than kMaxJsonDepth arrays and objects inside one
// another, or npos. Strings and comments are skipped as the parser skips them; on broken text the
// parser's own message follows.
size_t TooDeepAt(const std::string& text) {
    // A loop with a counter rather than recursion, so checking deeply nested text costs no stack
    // itself.
    size_t depth = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            // Stops on the closing quote, which the outer loop then steps over. A backslash skips
            // the character after it, so an escaped quote does not end the string and brackets
            // inside strings are not counted.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i + 1 < n && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
            }
            ++i;
        } else if (c == '[' || c == '{') {
            // With a limit of 512, the 513th open bracket is the one reported.
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for a depth above 0 keeps an unmatched closing bracket from wrapping the
            // unsigned counter to a huge value, which would make the next check fail for the wrong
            // reason.
            --depth;
        }
    }
    return std::string::npos;
}

// "bad JSON at line L, column C: what" from the parser's byte offset.
std::string BadJsonMessage(const std::string& text, const Json::parse_error& e) {
    // The parser counts bytes from 1, while `LineAndColumn` takes an offset from 0, hence the
    // minus 1. A byte of 0 stays 0 instead of wrapping.
    const auto [line, column] = LineAndColumn(text, e.byte > 0 ? static_cast<size_t>(e.byte) - 1 : 0);
    std::string what = e.what();
    // The parser's text carries its own error id and position before the reason. Everything up to
    // the first ": " after ", column " is cut so the position is not given twice; a text without
    // that form is kept whole.
    const size_t at = what.find(", column ");
    if (at != std::string::npos) {
        const size_t colon = what.find(": ", at);
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

// The depth check must come before the parse: it bounds the nesting of any document the later
// steps walk recursively. Both failures are reported with a line and column of the same text.
bool ParseJson(const std::string& text, Json& out, LoadContext& ctx) {
    if (const size_t deep = TooDeepAt(text); deep != std::string::npos) {
        const auto [line, column] = LineAndColumn(text, deep);
        return ctx.Fail("bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep");
    }
    try {
        // The arguments are no callback, exceptions on and comments ignored. Comments are
        // therefore allowed in scene files, and `TooDeepAt` has to skip them too.
        out = Json::parse(text, nullptr, true, true);
        return true;
    } catch (const Json::parse_error& e) {
        return ctx.Fail(BadJsonMessage(text, e));
    } catch (const std::exception& e) {
        return ctx.Fail(std::string("bad JSON: ") + e.what());
    }
}

// Judges the text alone, before the disk is touched: relative, forward slashes only, no colon or
// zero byte, and ending in ".json". Where symbolic links lead is a separate question, answered by
// `Inside`. Scene names go through the same check in `LoadNamedScene`.
bool SafeIncludePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find('\\') != std::string::npos)
        return false;
    if (path.find(':') != std::string::npos || path.find('\0') != std::string::npos) return false;
    // At least 6 characters means something must stand before the ending: "a.json" passes and
    // ".json" alone does not.
    if (path.size() < 6 || path.compare(path.size() - 5, 5, ".json") != 0) return false;
    size_t start = 0;
    // Looks at each part between slashes. "levels/../a.json" fails at its second part, and
    // "levels//a.json" fails at the empty one.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == ".." || segment.empty()) return false;
        start = end + 1;
    }
    return true;
}

// Holds the state of one load. Reading a document creates assets and objects at once but only
// queues their fields and the template copies; the queues are worked off when the whole document,
// includes too, has been read. Use a new `Loader` for each load, since the queues and counters are
// never reset.
class Loader {
public:
    Loader(Scene& scene, const std::string& file, LoadOptions options)
        : scene_(scene), ctx_(scene, file), options_(std::move(options)) {
        // An empty root would turn "assets/a.json" into "/assets/a.json", a path from the root of
        // the file system. With "." it stays below the current folder.
        if (options_.assetRoot.empty()) options_.assetRoot = ".";
    }

    // The file's assets, added to a scene that already holds everything they may name.
    LoadResult LoadAssets(const std::string& text) {
        // The main text counts towards `kMaxSceneBytes`, and `Include` adds each further file to
        // it.
        bytesRead_ = text.size();
        return Guarded([&] {
            Json& doc = docs_.emplace_back();
            if (!ParseJson(text, doc, ctx_)) return false;
            if (!AssetDocument(doc)) return false;
            // Every asset of the file exists by now, so two assets may name each other whatever
            // their order. The stored file and path are put back first so that a bad value is
            // reported where it was written.
            for (const PendingFields& p : pending_) {
                ctx_.SetFile(p.file);
                ctx_.path() = p.path;
                if (!LoadDescribed(*p.fields, p.owner, *p.infos, ctx_, p.ownerName)) return false;
            }
            return true;
        });
    }

    LoadResult LoadScene(const std::string& text) {
        bytesRead_ = text.size();
        return Guarded([&] {
            Json& doc = docs_.emplace_back();
            if (!ParseJson(text, doc, ctx_)) return false;
            return SceneDocument(doc) && Finish();
        });
    }

private:
    // A "fields" object waiting to be read. `fields` points into a document in `docs_` and `infos`
    // into the registered type, so both have to outlive the entry.
    struct PendingFields {
        std::string file;
        std::vector<std::string> path;
        const Json* fields;
        void* owner; // Component* or Asset*, as the field functions expect
        const std::vector<FieldInfo>* infos;
        std::string ownerName;
    };
    // A "prefab" entry waiting for its template to be complete. `parent` is null for an entry at
    // the top of the scene, and `entry` points into a document in `docs_`.
    struct PendingCopy {
        std::string file;
        std::vector<std::string> path;
        const Json* entry;
        Transform* parent;
    };
    struct Placed {
        std::string file;
        std::vector<std::string> path;
    };

    // Runs a load step and turns what happened into one `LoadResult`. Exceptions, such as running
    // out of memory, become an ordinary failure message here.
    template <class F> LoadResult Guarded(F&& body) {
        bool ok = false;
        try {
            ok = body();
        } catch (const std::exception& e) {
            ctx_.Fail(std::string("could not be loaded: ") + e.what());
        } catch (...) {
            ctx_.Fail("could not be loaded");
        }
        LoadResult result;
        // Success needs both a true return and no recorded failure. If the step returned false
        // without recording a reason, the next line still supplies a general message, so a failed
        // result has an error text.
        result.ok = ok && !ctx_.failed();
        if (!result.ok) result.error = ctx_.failed() ? ctx_.error() : ctx_.file() + ": could not be loaded";
        result.includes = includes_;
        return result;
    }

    using Scope = LoadContext::Scope;

    bool Fail(const std::string& what) { return ctx_.Fail(what); }

    // Unknown keys are typos; report them rather than ignore them.
    bool OnlyKeys(const Json& j, std::initializer_list<const char*> keys) {
        // The value must already be known to be an object, because `key()` on an array iterator
        // throws. Each caller checks this first.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                if (it.key() == k) known = true;
            if (!known) {
                Scope at(ctx_, it.key());
                return Fail("unknown key " + Quote(it.key()));
            }
        }
        return true;
    }

    // The key is part of the reported path only during the read. A caller that later rejects the
    // same value opens its own `Scope` for the key again.
    bool ReadString(const Json& j, const char* key, std::string& out) {
        Scope at(ctx_, key);
        return FieldCodec<std::string>::Load(j, out, ctx_);
    }

    // ------------------------------------------------------------ the scene document

    bool SceneDocument(const Json& doc) {
        if (!doc.is_object()) return ctx_.Expected("an object", doc);
        // The sections are read in this fixed order whatever their order in the file. "layers" has
        // to come first, because the collision pairs and each object's "layer" are looked up by
        // name in the scene.
        if (!OnlyKeys(doc, {"layers", "collision", "assets", "templates", "objects"})) return false;
        if (doc.contains("layers") && !Layers(doc["layers"])) return false;
        if (doc.contains("collision") && !Collision(doc["collision"])) return false;
        if (doc.contains("assets")) {
            Scope at(ctx_, "assets");
            if (!AssetList(doc["assets"])) return false;
        }
        if (doc.contains("templates") && !ObjectList(doc["templates"], "templates", true)) return false;
        if (doc.contains("objects") && !ObjectList(doc["objects"], "objects", false)) return false;
        return true;
    }

    bool Layers(const Json& j) {
        Scope at(ctx_, "layers");
        if (!j.is_array()) return ctx_.Expected("an array of layer names", j);
        std::vector<std::string> names;
        for (size_t i = 0; i < j.size(); ++i) {
            Scope item(ctx_, i);
            if (!j[i].is_string() || j[i].get_ref<const std::string&>().empty())
                return ctx_.Expected("a layer name", j[i]);
            const std::string& name = j[i].get_ref<const std::string&>();
            // Listing "Default" is optional, but if it is listed it must be the first entry.
            if (name == "Default" && i != 0) return Fail("\"Default\" is layer 0 and comes first");
            for (const std::string& n : names)
                if (n == name) return Fail("a second layer named " + Quote(name));
            names.push_back(name);
        }
        // Counts layer 0 even when the file leaves it out: ["Player", "Enemy"] makes 3 layers, and
        // so does ["Default", "Player", "Enemy"].
        const size_t total = names.size() + ((names.empty() || names[0] != "Default") ? 1 : 0);
        if (total > static_cast<size_t>(Scene::kMaxLayers))
            return Fail("more than " + std::to_string(Scene::kMaxLayers) + " layers");
        // Set only after the whole list has passed, so a bad list never reaches the scene.
        scene_.SetLayerNames(std::move(names));
        return true;
    }

    // Opens no `Scope` of its own, so the caller must have put the key or index on the path first.
    // A negative number from `LayerFromName` means the name is not known.
    bool Layer(const Json& j, int& out) {
        if (!j.is_string()) return ctx_.Expected("a layer name", j);
        const std::string& name = j.get_ref<const std::string&>();
        out = scene_.LayerFromName(name);
        if (out < 0) return Fail("unknown layer " + Quote(name));
        return true;
    }

    bool Collision(const Json& j) {
        Scope at(ctx_, "collision");
        if (!j.is_object()) return ctx_.Expected("an object", j);
        if (!OnlyKeys(j, {"ignore"})) return false;
        if (!j.contains("ignore")) return true;
        const Json& pairs = j["ignore"];
        Scope ignore(ctx_, "ignore");
        if (!pairs.is_array()) return ctx_.Expected("an array of layer pairs", pairs);
        for (size_t i = 0; i < pairs.size(); ++i) {
            Scope item(ctx_, i);
            const Json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2) return ctx_.Expected("a pair of layer names", pair);
            int a = 0, b = 0;
            {
                // The inner block ends this scope before the second name is read. Without it the
                // second name would be reported below index 0 instead of as index 1.
                Scope first(ctx_, size_t{0});
                if (!Layer(pair[0], a)) return false;
            }
            {
                Scope second(ctx_, size_t{1});
                if (!Layer(pair[1], b)) return false;
            }
            scene_.SetLayersCollide(a, b, false);
        }
        return true;
    }

    // ------------------------------------------------------------ assets

    bool AssetList(const Json& j) {
        if (!j.is_array()) return ctx_.Expected("an array of assets", j);
        for (size_t i = 0; i < j.size(); ++i) {
            Scope item(ctx_, i);
            if (!AssetEntry(j[i])) return false;
        }
        return true;
    }

    // An included file: one asset or an array of them, at the file's root.
    bool AssetDocument(const Json& doc) {
        // Assets and includes call each other in turn: an entry may include a file whose entries
        // include more files. `kMaxIncludeDepth` ends the chain, also when a file includes itself.
        if (doc.is_array()) return AssetList(doc);
        if (doc.is_object()) return AssetEntry(doc);
        return ctx_.Expected("an asset or an array of assets", doc);
    }

    bool AssetEntry(const Json& j) {
        if (!j.is_object()) return ctx_.Expected("an asset", j);
        // An include entry stands for the contents of the file and nothing more, so any other key
        // beside it is an error.
        if (j.contains("include")) {
            if (!OnlyKeys(j, {"include"})) return false;
            Scope at(ctx_, "include");
            return Include(j["include"], [&](const Json& doc) { return AssetDocument(doc); });
        }
        if (!OnlyKeys(j, {"type", "name", "fields"})) return false;
        if (!j.contains("type")) return Fail("missing \"type\"");
        if (!j.contains("name")) return Fail("missing \"name\"");
        std::string typeName, name;
        if (!ReadString(j["type"], "type", typeName)) return false;
        const AssetType* type = AssetRegistry::Find(typeName);
        // A registered type without a `create` function cannot be made from a file and is reported
        // like an unknown one.
        if (!type || !type->create) {
            Scope at(ctx_, "type");
            return Fail("unknown asset type " + Quote(typeName));
        }
        if (!ReadString(j["name"], "name", name)) return false;
        // The lookup takes the type as well as the name. It also sees assets that were in the
        // scene before this load, not just those of this file.
        if (scene_.FindAsset(*type, name)) {
            Scope at(ctx_, "name");
            return Fail("a second " + typeName + " named " + Quote(name));
        }
        std::unique_ptr<Asset> made = type->create();
        if (!made) return Fail("could not create " + typeName);
        made->name = name;
        // The asset joins the scene before its fields are read. That lets later entries detect a
        // duplicate name and lets fields find it by name, but until the queue is worked off it
        // holds only its default values.
        Asset& asset = scene_.AddAsset(std::move(made));
        if (j.contains("fields")) {
            Scope at(ctx_, "fields");
            // The pointer is made from the `Asset` reference, not from a derived type. A `void*`
            // carries no type, so its reader has to convert it back to exactly the type it was
            // made from.
            pending_.push_back({ctx_.file(), ctx_.path(), &j["fields"], static_cast<void*>(&asset),
                                &type->fields, typeName});
        }
        return true;
    }

    // Reads the file named by j and hands its document to read, with messages naming that file.
    template <class Read> bool Include(const Json& j, Read&& read) {
        if (!j.is_string()) return ctx_.Expected("a file path", j);
        const std::string& path = j.get_ref<const std::string&>();
        // The checks run from cheap to costly: the option, the depth, the text of the path and the
        // count come first, and only then the disk.
        if (!options_.allowIncludes) return Fail("includes are not read here");
        if (includeDepth_ >= kMaxIncludeDepth)
            return Fail("includes nest more than " + std::to_string(kMaxIncludeDepth) + " deep");
        if (!SafeIncludePath(path))
            return Fail("bad include path " + Quote(path) +
                        " (relative to the folder holding assets/, .json)");
        // Counted before the file is read: the 1000th include passes and the 1001st fails.
        if (++includeCount_ > kMaxIncludes)
            return Fail("more than " + std::to_string(kMaxIncludes) + " includes in one scene");
        const std::string file = options_.assetRoot + "/" + path;
        std::error_code ec;
        // Tested apart from `Inside` so that a mistyped name is reported as missing and not as
        // lying outside the root.
        if (!fs::exists(file, ec)) return Fail("missing include file " + Quote(path));
        if (!Inside(options_.assetRoot, file))
            return Fail("include file " + Quote(path) + " is outside the asset root");
        std::string text;
        if (const ReadStatus status = ReadFile(file, text); status != ReadStatus::kOk)
            return Fail("include file " + Quote(path) + " " + ReadProblem(status));
        // Checked after each file against the running total, so the load stops at the first file
        // that takes it over the limit, before that file is parsed.
        bytesRead_ += text.size();
        if (bytesRead_ > kMaxSceneBytes)
            return Fail("the scene and its includes are larger than " +
                        std::to_string(kMaxSceneBytes / (1024u * 1024u)) + " MB");
        // The included file's own messages name it and start at its root.
        const std::string savedFile = ctx_.file();
        // The move leaves the old vector in an unspecified state, so it is cleared before the new
        // file's path starts in it.
        std::vector<std::string> savedPath = std::move(ctx_.path());
        ctx_.path().clear();
        ctx_.SetFile(path);
        // Kept in `docs_` and not in a local variable, because the queued fields and copies point
        // into it after this method has returned.
        Json& doc = docs_.emplace_back();
        ++includeDepth_;
        const bool ok = ParseJson(text, doc, ctx_) && read(static_cast<const Json&>(doc));
        --includeDepth_;
        if (!ok) return false; // keep the included file's context in the message
        // Puts the including file's name and path back so that the entries after this one are
        // reported in the right place.
        ctx_.SetFile(savedFile);
        ctx_.path() = std::move(savedPath);
        // Added once the file and everything it includes has been read, so inner files come first:
        // if a.json includes b.json, the list is b.json, a.json. A file included twice is listed
        // twice.
        includes_.push_back(path);
        return true;
    }

    // ------------------------------------------------------------ objects and templates

    bool ObjectList(const Json& j, const char* key, bool templates) {
        Scope at(ctx_, key);
        if (!j.is_array()) return ctx_.Expected("an array of objects", j);
        for (size_t i = 0; i < j.size(); ++i) {
            Scope item(ctx_, i);
            if (!ObjectEntry(j[i], nullptr, templates, 0)) return false;
        }
        return true;
    }

    // The caller must have checked that "name" is present, since reading a missing key of a const
    // `Json` is not allowed.
    bool ObjectName(const Json& j, std::string& name) {
        if (!ReadString(j["name"], "name", name)) return false;
        if (name.empty() || name.find('/') != std::string::npos) {
            Scope at(ctx_, "name");
            return Fail("an object name is not empty and has no '/', got " + Quote(name));
        }
        return true;
    }

    // name, layer, tag, active and the local placement, as far as given.
    bool ApplyPlacement(const Json& j, Object& o) {
        // Touches only what the entry names. A new object keeps its defaults for the rest, and a
        // template copy keeps the values it was copied with. The callers deal with the name
        // themselves.
        if (j.contains("layer")) {
            Scope at(ctx_, "layer");
            int layer = 0;
            if (!Layer(j["layer"], layer)) return false;
            o.SetLayer(layer);
        }
        if (j.contains("tag")) {
            std::string tag;
            if (!ReadString(j["tag"], "tag", tag)) return false;
            o.SetTag(tag);
        }
        if (j.contains("active")) {
            Scope at(ctx_, "active");
            bool active = true;
            if (!FieldCodec<bool>::Load(j["active"], active, ctx_)) return false;
            o.SetActive(active);
        }
        Transform& t = o.transform();
        if (j.contains("position")) {
            Scope at(ctx_, "position");
            Vec3 p(0.0f);
            if (!FieldCodec<Vec3>::Load(j["position"], p, ctx_)) return false;
            t.SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            Scope at(ctx_, "rotation");
            Quat q = IdentityQuat();
            if (!FieldCodec<Quat>::Load(j["rotation"], q, ctx_)) return false;
            t.SetLocalRotation(q);
        }
        if (j.contains("scale")) {
            Scope at(ctx_, "scale");
            Vec3 s(1.0f);
            if (!FieldCodec<Vec3>::Load(j["scale"], s, ctx_)) return false;
            t.SetLocalScale(s);
        }
        return true;
    }

    // An object file: one <object> or an array of them.
    bool ObjectDocument(const Json& doc, Transform* parent, bool isTemplate, int depth) {
        // A single object adds nothing to the reported path, while an object in an array adds its
        // index. Parent and depth are passed on unchanged, so the included objects take the place
        // of the include entry among its siblings.
        if (doc.is_object()) return ObjectEntry(doc, parent, isTemplate, depth);
        if (!doc.is_array()) return ctx_.Expected("an object or an array of objects", doc);
        for (size_t i = 0; i < doc.size(); ++i) {
            Scope item(ctx_, i);
            if (!ObjectEntry(doc[i], parent, isTemplate, depth)) return false;
        }
        return true;
    }

    bool ObjectEntry(const Json& j, Transform* parent, bool isTemplate, int depth) {
        if (!j.is_object()) return ctx_.Expected("an object", j);
        if (j.contains("include")) {
            if (!OnlyKeys(j, {"include"})) return false;
            Scope at(ctx_, "include");
            return Include(j["include"],
                           [&](const Json& doc) { return ObjectDocument(doc, parent, isTemplate, depth); });
        }
        if (depth >= kMaxObjectDepth)
            return Fail("objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        // A copy may change only its name, layer, tag, active flag and placement. Components and
        // children come from the template, so those keys are refused here.
        if (j.contains("prefab")) {
            if (!OnlyKeys(j, {"prefab", "name", "layer", "tag", "active", "position", "rotation", "scale"}))
                return false;
            if (isTemplate) {
                Scope at(ctx_, "prefab");
                return Fail("template copies are placed among objects, not inside templates");
            }
            // Only queued: the template's fields have not been read yet, and copying now would
            // copy default values.
            copies_.push_back({ctx_.file(), ctx_.path(), &j, parent});
            return true;
        }
        if (!OnlyKeys(j, {"name", "layer", "tag", "active", "position", "rotation", "scale", "components",
                          "children"}))
            return false;
        if (!j.contains("name")) return Fail("missing \"name\"");
        std::string name;
        if (!ObjectName(j, name)) return false;
        // Only templates without a parent need a name of their own. Children inside a template,
        // and ordinary objects, may share names.
        if (isTemplate && !parent && scene_.FindTemplate(name)) {
            Scope at(ctx_, "name");
            return Fail("a second template named " + Quote(name));
        }
        if (!RoomForObjects(1)) return false;
        // Created before its components and children are read, because the children need its
        // transform as their parent.
        Object& o = isTemplate ? scene_.CreateTemplate(name, parent) : scene_.CreateObject(name, parent);
        if (!ApplyPlacement(j, o)) return false;
        if (j.contains("components") && !Components(j["components"], o, isTemplate)) return false;
        if (j.contains("children")) {
            Scope at(ctx_, "children");
            const Json& children = j["children"];
            if (!children.is_array()) return ctx_.Expected("an array of objects", children);
            for (size_t i = 0; i < children.size(); ++i) {
                Scope item(ctx_, i);
                if (!ObjectEntry(children[i], &o.transform(), isTemplate, depth + 1)) return false;
            }
        }
        return true;
    }

    // Creates the components in the order written and queues their fields. References between
    // components can therefore point forwards, to objects that come later in the file.
    bool Components(const Json& list, Object& o, bool isTemplate) {
        Scope at(ctx_, "components");
        if (!list.is_array()) return ctx_.Expected("an array of components", list);
        for (size_t i = 0; i < list.size(); ++i) {
            Scope item(ctx_, i);
            const Json& j = list[i];
            if (!j.is_object()) return ctx_.Expected("a component", j);
            if (!OnlyKeys(j, {"type", "enabled", "fields"})) return false;
            if (!j.contains("type")) return Fail("missing \"type\"");
            std::string typeName;
            if (!ReadString(j["type"], "type", typeName)) return false;
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type || !type->create) {
                Scope t(ctx_, "type");
                return Fail("unknown component type " + Quote(typeName));
            }
            bool enabled = true;
            if (j.contains("enabled")) {
                Scope e(ctx_, "enabled");
                if (!FieldCodec<bool>::Load(j["enabled"], enabled, ctx_)) return false;
            }
            Component* c = o.AddComponent(*type);
            if (!c) return Fail("could not create " + typeName);
            if (!enabled) c->SetEnabled(false);
            // Remembers where each component was written for the message in `Singletons`. Template
            // components are left out; `PlaceCopy` records those of a copy when it is made.
            if (!isTemplate) placements_[c] = {ctx_.file(), ctx_.path()};
            if (j.contains("fields")) {
                Scope f(ctx_, "fields");
                pending_.push_back(
                    {ctx_.file(), ctx_.path(), &j["fields"], static_cast<void*>(c), &type->fields, typeName});
            }
        }
        return true;
    }

    // The object itself counts too: a root with two children, one of which has a child, gives 4.
    static size_t CountTree(const Object& root) {
        size_t n = 1;
        for (const Transform* child : root.transform().children())
            n += CountTree(child->object());
        return n;
    }

    // Ask before creating anything. The limit itself is allowed: with 19990 objects in the scene,
    // 10 more fit and 11 do not.
    bool RoomForObjects(size_t more) {
        if (scene_.objectCount() + more <= kMaxObjects) return true;
        return Fail("more than " + std::to_string(kMaxObjects) + " objects in one scene");
    }

    // ------------------------------------------------------------ fields, copies, checks

    bool Finish() {
        // The order of the three steps matters. Fields come first so that copies take over
        // finished values, and the singleton check comes last because a copy can bring in the
        // second component of a type.
        for (const PendingFields& p : pending_) {
            ctx_.SetFile(p.file);
            ctx_.path() = p.path;
            if (!LoadDescribed(*p.fields, p.owner, *p.infos, ctx_, p.ownerName)) return false;
        }
        for (const PendingCopy& c : copies_)
            if (!PlaceCopy(c)) return false;
        return Singletons();
    }

    bool PlaceCopy(const PendingCopy& c) {
        ctx_.SetFile(c.file);
        ctx_.path() = c.path;
        const Json& j = *c.entry;
        Object* original = nullptr;
        {
            Scope at(ctx_, "prefab");
            const Json& ref = j["prefab"];
            // `rfind` from position 0 can match only at the start, so this tests the first
            // character. An empty string finds nothing and is refused as well.
            if (!ref.is_string() || ref.get_ref<const std::string&>().rfind('@', 0) != 0)
                return ctx_.Expected("a template path (\"@Name\")", ref);
            if (!LoadObjectRef(ref, original, ctx_)) return false;
        }
        // Counts the whole template tree up front, so one short entry cannot pass the limit by
        // copying a large template.
        if (!RoomForObjects(CountTree(*original))) return false;
        Object& copy = scene_.CreateCopy(*original, c.parent);
        for (const auto& comp : copy.components())
            placements_[comp.get()] = {c.file, c.path};
        // Name and placement are applied after copying so that they replace the template's values.
        // Without a "name" the copy keeps the name `CreateCopy` gave it.
        if (j.contains("name")) {
            std::string name;
            if (!ObjectName(j, name)) return false;
            copy.SetName(name);
        }
        return ApplyPlacement(j, copy);
    }

    // Walks an object's own components before its children, so "first" and "second" follow the
    // order of the tree. Active flags are not looked at: a singleton on an inactive object counts
    // too.
    void CollectSingletons(Object& o, std::unordered_map<const ComponentType*, Component*>& first,
                           Component*& second, Component*& firstOfSecond) {
        for (const auto& c : o.components()) {
            if (second) return;
            if (!c->type().singleton) continue;
            // `emplace` leaves an existing entry alone, so after a failed insert the iterator
            // still points to the first component of that type.
            auto [it, inserted] = first.emplace(&c->type(), c.get());
            if (!inserted) {
                second = c.get();
                firstOfSecond = it->second;
            }
        }
        for (Transform* child : o.transform().children())
            CollectSingletons(child->object(), first, second, firstOfSecond);
    }

    bool Singletons() {
        std::unordered_map<const ComponentType*, Component*> first;
        Component* second = nullptr;
        Component* firstOfSecond = nullptr;
        for (Object* root : scene_.roots())
            CollectSingletons(*root, first, second, firstOfSecond);
        if (!second) return true;
        auto it = placements_.find(second);
        if (it != placements_.end()) {
            ctx_.SetFile(it->second.file);
            ctx_.path() = it->second.path;
        } else {
            // Only the components on the top object of a copy are recorded, not those on its
            // children. For an unrecorded one there is no place in the file to give, so the path
            // is left empty.
            ctx_.path().clear();
        }
        return Fail("a second " + second->type().name + " (the first is on " +
                    Quote(firstOfSecond->object().path()) + ")");
    }

    Scene& scene_;
    LoadContext ctx_;
    LoadOptions options_;
    // A deque because `emplace_back` leaves its existing elements where they are. In a growing
    // vector the documents would move, and the pointers in `pending_` and `copies_` would dangle.
    std::deque<Json> docs_; // every parsed file stays alive until the fields are read
    std::vector<PendingFields> pending_;
    std::vector<PendingCopy> copies_;
    std::vector<std::string> includes_;
    // Falls again when an include ends, unlike `includeCount_` and `bytesRead_`, which only grow
    // during a load.
    int includeDepth_ = 0;
    size_t includeCount_ = 0;
    uintmax_t bytesRead_ = 0;
    std::unordered_map<const Component*, Placed> placements_;
};

// Finds the folder that `displayPath` is relative to. For "game/assets/scenes/a.json" shown as
// "assets/scenes/a.json", cutting the ending leaves "game/" and then "game". If the two do not fit
// together the result is empty, which `Loader` reads as the current folder.
std::string AssetRootOf(const std::string& path, const std::string& displayPath) {
    if (!displayPath.empty() && path.size() >= displayPath.size() &&
        path.compare(path.size() - displayPath.size(), displayPath.size(), displayPath) == 0) {
        std::string root = path.substr(0, path.size() - displayPath.size());
        while (!root.empty() && root.back() == '/')
            root.pop_back();
        // Nothing is left in two cases: the paths were equal, which means the current folder, or
        // only slashes stood in front, which means the root of the file system. The first
        // character of the path tells them apart.
        return root.empty() ? (path[0] == '/' ? "/" : ".") : root;
    }
    return {};
}

} // namespace

LoadResult LoadSceneText(const std::string& text, Scene& scene, const std::string& displayPath,
                         const LoadOptions& options) {
    // `Guarded` covers only the load itself. This outer catch also covers building the `Loader`
    // and its result, so no exception leaves the function.
    try {
        Loader loader(scene, displayPath, options);
        return loader.LoadScene(text);
    } catch (...) {
        return {false, displayPath + ": could not be loaded"};
    }
}

LoadResult LoadSceneText(const std::string& text, Scene& scene, const std::string& displayPath) {
    return LoadSceneText(text, scene, displayPath, LoadOptions{});
}

LoadResult LoadSceneFile(const std::string& path, Scene& scene, const std::string& displayPath) {
    const std::string shown = displayPath.empty() ? path : displayPath;
    std::string text;
    const ReadStatus status = ReadFile(path, text);
    if (status == ReadStatus::kTooLarge) return {false, shown + ": the file " + ReadProblem(status)};
    if (status != ReadStatus::kOk) return {false, shown + ": cannot read the file"};
    LoadOptions options;
    // Takes `displayPath` and not `shown`: when no display path was given there is nothing to
    // derive a root from, and includes are looked up from the current folder.
    options.assetRoot = AssetRootOf(path, displayPath);
    return LoadSceneText(text, scene, shown, options);
}

LoadResult LoadNamedScene(const std::string& assetRoot, const std::string& name, Scene& scene) {
    // Scene names may come from authored data; they name a file below assets/scenes/ and nothing else.
    const std::string display = SceneManager::SceneDisplayPath(name);
    // Checks the full display path made from the name, so a name with ".." in it is refused before
    // any file is looked at.
    if (!SafeIncludePath(display))
        return {false, display + ": a scene name names a file below assets/scenes/, got " + Quote(name)};
    const std::string root = assetRoot.empty() ? "." : assetRoot;
    const std::string file = root + "/" + display;
    std::error_code ec;
    // Held to the scenes folder, which is narrower than the asset root used for includes. A file
    // that does not exist passes on to `LoadSceneFile`, which reports that it cannot be read.
    if (fs::exists(file, ec) && !Inside(root + "/assets/scenes", file))
        return {false, display + ": the scene file is outside the asset root"};
    return LoadSceneFile(file, scene, display);
}

LoadResult LoadAssetFile(const std::string& file, const std::string& shownAs, Scene& scene) {
    // Remembers how many assets there were, so that a failed load can take out exactly those it
    // added and leave the earlier ones.
    const size_t before = scene.assets().size();
    LoadResult result;
    std::string text;
    const ReadStatus status = ReadFile(file, text);
    if (status != ReadStatus::kOk) {
        result.error = shownAs + ": " +
                       (status == ReadStatus::kTooLarge ? "the file " + ReadProblem(status)
                                                        : std::string("cannot read the file"));
    } else {
        try {
            LoadOptions options;
            // An asset file has to stand alone: an include entry in it fails with a message and is
            // not followed.
            options.allowIncludes = false;
            Loader loader(scene, shownAs, options);
            result = loader.LoadAssets(text);
        } catch (...) {
            result = {false, shownAs + ": could not be loaded"};
        }
    }
    // Needed because assets join the scene before their fields are read. A bad value in the last
    // asset would otherwise leave all of the file's assets behind, some with default values.
    if (!result.ok) scene.DropAssetsFrom(before);
    return result;
}

// Connects `SceneManager` to this loader by handing it two functions, one for asset files and one
// for scenes by name. Both write `error` only when the load fails.
void ReadScenesFrom(const std::string& assetRoot) {
    SceneManager::SetAssetRoot(assetRoot);
    SceneManager::SetAssetFiles(
        [](const std::string& file, const std::string& shownAs, Scene& scene, std::string& error) {
            const LoadResult result = LoadAssetFile(file, shownAs, scene);
            if (!result.ok) error = result.error;
            return result.ok;
        });
    SceneManager::SetSceneFiles(
        [root = assetRoot](const std::string& name, Scene& scene, std::string& error) {
            const LoadResult result = LoadNamedScene(root, name, scene);
            if (!result.ok) error = result.error;
            return result.ok;
        });
}

} // namespace engine
