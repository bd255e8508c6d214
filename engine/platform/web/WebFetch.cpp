/*
 * Downloads a URL asynchronously and keeps the callback on the heap until the request ends, when
 * whichever handler runs calls it and deletes it.
 */
#include "engine/platform/web/WebFetch.h"

#include <emscripten/emscripten.h>

namespace engine::web {
namespace {

using Done = std::function<void(const std::vector<uint8_t>*)>;

void Loaded(void* arg, void* data, int size) {
    Done* done = static_cast<Done*>(arg);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Emscripten frees its buffer once this handler returns; done gets a copy valid during its
    // call.
    const std::vector<uint8_t> copy(bytes, bytes + (size > 0 ? size : 0));
    (*done)(&copy);
    delete done;
}

void Failed(void* arg) {
    Done* done = static_cast<Done*>(arg);
    (*done)(nullptr);
    delete done;
}

} // namespace

void FetchFile(const std::string& url, Done done) {
    emscripten_async_wget_data(url.c_str(), new Done(std::move(done)), Loaded, Failed);
}

} // namespace engine::web
