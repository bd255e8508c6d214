// The debug log in the browser: each line goes to the page's console (console.log), colour tags as
// written, since the console is no terminal.
#pragma once

#include "engine/core/Log.h"

namespace engine::web {

class WebConsoleSink : public LogSink {
public:
    void Write(std::string_view line) override;
};

} // namespace engine::web
