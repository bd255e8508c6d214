// Whole-file reads through the C library, so no stream library is linked for them (the web
// download pays for every byte of code). A file larger than maxBytes counts as unreadable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr size_t kDefaultMaxFileBytes = 64u * 1024u * 1024u;

// False when the file is missing, unreadable, not a regular file or larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out,
                   size_t maxBytes = kDefaultMaxFileBytes);
bool ReadFileText(const std::string& path, std::string& out, size_t maxBytes = kDefaultMaxFileBytes);

} // namespace engine
