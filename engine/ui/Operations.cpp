/*
 * Connects authored bindings to component member functions by name. Registration fills a table
 * keyed by type and operation; Invoke looks the function up there, finds the component on the
 * holder and calls it, and InvokeAll does so for a list in order. The table and the set of
 * reported messages are shared by the whole program.
 */
#include "engine/ui/Operations.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"

namespace engine::ui {
namespace {

std::string Key(std::string_view type, std::string_view op) {
    std::string key(type);
    key += '.';
    key += op;
    return key;
}

// Created on first use, so registrars that run during static initialisation find it ready whatever
// order the source files are initialised in.
std::unordered_map<std::string, OperationFn>& Table() {
    static std::unordered_map<std::string, OperationFn> table;
    return table;
}

// Bindings already reported as broken, so that a control tapped every frame warns once.
std::unordered_set<std::string>& Reported() {
    static std::unordered_set<std::string> reported;
    return reported;
}

void ReportOnce(const std::string& message) {
    if (Reported().insert(message).second) Log::Warn(message);
}

} // namespace

void OperationRegistry::Register(std::string_view type, std::string_view op, OperationFn fn) {
    // A second registration under the same key replaces the first.
    Table()[Key(type, op)] = fn;
}

OperationFn OperationRegistry::Find(std::string_view type, std::string_view op) {
    auto it = Table().find(Key(type, op));
    return it == Table().end() ? nullptr : it->second;
}

void OperationBinding::DescribeFields(Fields<OperationBinding>& f) {
    f.Field("target", &OperationBinding::target);
    f.Field("type", &OperationBinding::type);
    f.Field("op", &OperationBinding::op);
}

void OperationBinding::Invoke(Component& owner, float value) const {
    Object& holder = target ? *target : owner.object();
    OperationFn fn = OperationRegistry::Find(type, op);
    if (!fn) {
        ReportOnce("binding on " + owner.object().path() + ": no operation " + type + "." + op +
                   " is registered");
        return;
    }
    for (const auto& c : holder.components()) {
        if (c->type().name == type) {
            fn(*c, value);
            // Returning at once keeps the loop off a component list that the operation may have
            // changed.
            return;
        }
    }
    ReportOnce("binding on " + owner.object().path() + ": " + holder.path() + " has no " + type);
}

void InvokeAll(const std::vector<OperationBinding>& bindings, Component& owner, float value) {
    for (const OperationBinding& b : bindings)
        b.Invoke(owner, value);
}

} // namespace engine::ui
