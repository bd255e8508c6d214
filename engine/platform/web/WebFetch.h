// Fetching a file that is not part of the first load (a language's glyph pack) from beside the
// page: the bytes arrive between frames, or nothing when the request fails. The service worker
// answers it from its cache once it has been fetched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::web {

void FetchFile(const std::string& url, std::function<void(const std::vector<uint8_t>*)> done);

} // namespace engine::web
