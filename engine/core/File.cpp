/*
 * Reads a whole file in one go, with one template serving both the byte and the text variant.
 */
#include "engine/core/File.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {
namespace {

template <class Buffer> bool ReadInto(const std::string& path, Buffer& out, size_t maxBytes) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Failures before this point leave out as it was; a failed read below empties it.
    out.resize(static_cast<size_t>(info.st_size));
    const size_t read = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file);
    // A short read, as when the file shrank after stat, counts as failure, so callers never get
    // part of a file.
    const bool ok = read == out.size() && std::ferror(file) == 0;
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

} // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes) {
    return ReadInto(path, out, maxBytes);
}

bool ReadFileText(const std::string& path, std::string& out, size_t maxBytes) {
    return ReadInto(path, out, maxBytes);
}

} // namespace engine
