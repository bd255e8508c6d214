/*
 * Carries out parsed script commands on the running engine, one per call. ApplyCommand picks the
 * engine call by the command's op: pointer, key, focus and screen commands go straight through,
 * while a press or a dump that does not succeed fills in the error and fails. The helpers above it
 * search the loaded scenes and turn what they find, or the store's entries, into JSON for a trace
 * line. Nothing is kept here between calls.
 */
#include "app/session/ScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/data/Dump.h"
#include "engine/input/Input.h"
#include "engine/input/PressHook.h"
#include "engine/platform/Focus.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/KeyValueStore.h"

namespace {

using engine::Json;

// A float as the shortest decimal that reads back as the same float (0.1f traces as 0.1).
Json FloatJson(float value) {
    char buffer[64];
    // Widening the float straight to double would trace 0.1f as 0.10000000149011612. Its shortest
    // text, "0.1", read back as a double gives 0.1. to_chars writes no terminating zero, so the
    // string is built from the range up to end before strtod sees it.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return Json(value);
    return Json(std::strtod(std::string(buffer, end).c_str(), nullptr));
}

Json StoreEntries() {
    Json entries = Json::object();
    for (const engine::StoreEntry& e : engine::Store().List()) {
        // Stays a JSON null if the kind matches none of the cases.
        Json value;
        switch (e.kind) {
        case engine::StoreKind::Int:
            value = e.intValue;
            break;
        case engine::StoreKind::Float:
            value = FloatJson(e.floatValue);
            break;
        case engine::StoreKind::String:
            value = e.stringValue;
            break;
        }
        entries[e.key] = Json{{"kind", engine::StoreKindName(e.kind)}, {"value", std::move(value)}};
    }
    return entries;
}

// Depth first in tree order: the first active component of the type.
engine::Component* FindActiveComponent(engine::Object& object, const engine::ComponentType& type) {
    // An inactive object ends the search of its whole subtree, so its children are not visited.
    if (!object.activeInScene()) return nullptr;
    for (const auto& c : object.components())
        if (&c->type() == &type && c->isActiveAndEnabled()) return c.get();
    for (engine::Transform* child : object.transform().children())
        if (engine::Component* c = FindActiveComponent(child->object(), type)) return c;
    return nullptr;
}

// Checks the object itself before its children, so the match nearest the root on a branch wins.
// With activeOnly an inactive object hides everything below it; without it inactive objects match
// too.
engine::Object* FindNamed(engine::Object& object, const std::string& name, bool activeOnly) {
    if (activeOnly && !object.activeInScene()) return nullptr;
    if (object.name() == name) return &object;
    for (engine::Transform* child : object.transform().children())
        if (engine::Object* o = FindNamed(child->object(), name, activeOnly)) return o;
    return nullptr;
}

// False both for a name that is no registered type and for a type with no active component.
// ApplyCommand then tries the name as an object's.
bool DumpComponentNamed(const std::string& name) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
    if (!type) return false;
    for (engine::Scene* scene : engine::SceneManager::scenes())
        for (engine::Object* root : scene->roots())
            if (engine::Component* c = FindActiveComponent(*root, *type)) {
                engine::Trace::Write("dump", Json{{"type", name}, {"fields", engine::DumpComponent(*c)}});
                return true;
            }
    return false;
}

// The object by name, an active one first; "/A/B" names it by path.
bool DumpObjectNamed(const std::string& name) {
    // The outer loop is over activity, not scenes, so an active object in the second scene is
    // preferred to an inactive one of the same name in the first.
    for (bool activeOnly : {true, false})
        for (engine::Scene* scene : engine::SceneManager::scenes()) {
            engine::Object* found = nullptr;
            if (!name.empty() && name[0] == '/')
                found = scene->Find(name);
            else
                for (engine::Object* root : scene->roots())
                    if ((found = FindNamed(*root, name, activeOnly))) break;
            if (!found) continue;
            Json fields = engine::DumpObject(*found);
            // The name is added under a key below, which needs a JSON object to go into; any other
            // kind of value is wrapped first.
            if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
            fields["object"] = name;
            engine::Trace::Write("dump", fields);
            return true;
        }
    return false;
}

// A script's 0..1 position as pixels, on the screen even when rounding would leave it.
engine::Vec2 ScreenPoint(float x, float y) {
    const engine::Vec2 screen = engine::Input::screenSize();
    // On an 800 by 600 screen, 0.25 0.5 becomes 200, 300. clamp needs its upper bound to be no
    // less than 0, so the screen size must not be negative.
    return {std::clamp(x * screen.x, 0.0f, screen.x), std::clamp(y * screen.y, 0.0f, screen.y)};
}

} // namespace

void SetSystemReducedMotion(bool on) {
    // An unchanged preference leaves no log line, so callers may report the same value repeatedly.
    if (on == engine::Platform::prefersReducedMotion()) return;
    engine::Platform::SetPrefersReducedMotion(on);
    engine::Log::Engine(on ? "the system asks for reduced motion: no camera shake, confetti or flashes"
                           : "the system no longer asks for reduced motion");
}

CommandResult ApplyCommand(const ScriptCommand& c, std::string& error) {
    switch (c.op) {
    case ScriptOp::Down: {
        const engine::Vec2 p = ScreenPoint(c.x, c.y);
        engine::Input::PointerDown(p.x, p.y);
        break;
    }
    case ScriptOp::Move: {
        const engine::Vec2 p = ScreenPoint(c.x, c.y);
        engine::Input::PointerMove(p.x, p.y);
        break;
    }
    case ScriptOp::Up:
        engine::Input::PointerUp();
        break;
    case ScriptOp::DownAt:
        // A recording's position is in pixels already and is passed on unscaled and unclamped.
        engine::Input::PointerDown(c.x, c.y);
        break;
    case ScriptOp::MoveAt:
        engine::Input::PointerMove(c.x, c.y);
        break;
    case ScriptOp::Cancel:
        engine::Input::PointerCancel();
        break;
    case ScriptOp::ButtonDown:
        engine::Input::MouseButtonDown(c.button);
        break;
    case ScriptOp::ButtonUp:
        engine::Input::MouseButtonUp(c.button);
        break;
    case ScriptOp::Screen:
        engine::Input::SetScreenSize(engine::Vec2(c.x, c.y));
        break;
    case ScriptOp::Key:
        engine::Input::KeyPressed(c.name);
        break;
    case ScriptOp::Focus:
        engine::Focus::Set(c.focused);
        break;
    case ScriptOp::Motion:
        SetSystemReducedMotion(c.reduced);
        break;
    case ScriptOp::Press:
        if (!engine::Press(c.name, c.operation, error)) {
            // Press leaves its reason in error; the old text is read before the assignment
            // replaces it, giving "press TYPE.OP: reason".
            error = "press " + c.name + "." + c.operation + ": " + error;
            return CommandResult::Failed;
        }
        break;
    case ScriptOp::Dump:
        // A type comes before an object: the name is tried as an object's when no active component
        // of such a type was found.
        if (!DumpComponentNamed(c.name) && !DumpObjectNamed(c.name)) {
            error = "dump " + c.name + ": no active component of type " + c.name + " and no object named " +
                    c.name;
            return CommandResult::Failed;
        }
        break;
    case ScriptOp::Store:
        engine::Trace::Write("store", Json{{"entries", StoreEntries()}});
        break;
    case ScriptOp::Quit:
        // Only reported. Session::Step still runs the frame's remaining commands and the frame
        // itself before it stops.
        return CommandResult::Quit;
    }
    return CommandResult::Done;
}
