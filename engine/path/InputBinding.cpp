/*
 * Keeps a list of function pointers keyed by type and operation name, filled by registrars and
 * scanned in order by lookups.
 */
#include "engine/path/InputBinding.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string type;
    std::string operation;
    FloatOperation fn;
};

// Created on first use, so registrars in other .cpp files can fill it during static initialisation
// in whatever order they run.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

void InputBinding::RegisterFloatOperation(std::string typeName, std::string operationName,
                                          FloatOperation fn) {
    // Registering a known pair replaces its function, which keeps one entry per pair.
    for (Entry& e : Entries())
        if (e.type == typeName && e.operation == operationName) {
            e.fn = fn;
            return;
        }
    Entries().push_back({std::move(typeName), std::move(operationName), fn});
}

FloatOperation InputBinding::FindFloatOperation(std::string_view typeName, std::string_view operationName) {
    for (const Entry& e : Entries())
        if (e.type == typeName && e.operation == operationName) return e.fn;
    return nullptr;
}

} // namespace engine
