/*
 * Reads the browser's preferred languages into a fixed buffer as one comma-joined string, which
 * C++ splits back into tags, and sets the page's lang attribute through a second small JavaScript
 * function.
 */
#include "engine/platform/web/WebLanguages.h"

#include <emscripten/emscripten.h>

namespace engine::web {
namespace {

// The tags joined by commas into out (when they fit); their length in bytes.
EM_JS(int, tb_browser_languages, (char* out, int capacity), {
    try {
        var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                       : [navigator.language || ""];
        var text = Array.prototype.join.call(list, ",");
        var length = lengthBytesUTF8(text);
        // The strict comparison leaves room for the terminating NUL that stringToUTF8 writes.
        if (length < capacity) stringToUTF8(text, out, capacity);
        return length;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, tb_page_language, (const char* tag), { document.documentElement.lang = UTF8ToString(tag); });

} // namespace

void SetPageLanguage(const std::string& tag) {
    tb_page_language(tag.c_str());
}

std::vector<std::string> BrowserLanguages() {
    char joined[512];
    const int length = tb_browser_languages(joined, sizeof joined);
    // A length of 512 or more means joined was never written, so the list is empty rather than cut
    // off inside a tag.
    if (length <= 0 || length >= static_cast<int>(sizeof joined)) return {};
    std::vector<std::string> tags;
    std::string current;
    for (int k = 0; k < length; ++k) {
        if (joined[k] == ',') {
            if (!current.empty()) tags.push_back(current);
            current.clear();
        } else {
            current += joined[k];
        }
    }
    if (!current.empty()) tags.push_back(current);
    return tags;
}

} // namespace engine::web
