#include "engine/platform/web/WebConsole.h"

#include <emscripten/emscripten.h>

// JavaScript body below: kept as written.
// clang-format off
// Logs length bytes of UTF-8 text at text (no terminating NUL needed).
EM_JS(void, tb_console_line, (const char* text, int length), {
    console.log(UTF8ToString(text, length));
});
// clang-format on

namespace engine::web {

void WebConsoleSink::Write(std::string_view line) {
    tb_console_line(line.data(), static_cast<int>(line.size()));
}

} // namespace engine::web
