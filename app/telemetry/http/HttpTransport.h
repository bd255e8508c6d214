// The telemetry transport over plain HTTP (Debian's cpp-httplib): keeps one connection to the
// collector, with short timeouts so that a game that closes while the collector is away waits
// seconds at most. Only the programs that link this folder can send (the window's program and the
// tests); it registers itself with NativeTelemetry.h, so the headless runner's own program loads
// no HTTP library.
#pragma once

#include <memory>
#include <string>

#include "app/telemetry/TelemetryTransport.h"

std::unique_ptr<TelemetryTransport> MakeHttpTransport(const std::string& url);
