// The native platforms' telemetry client (desktop window, headless runner): TelemetryClient.h over
// the transport a linked HTTP client registers (app/telemetry/http). PlatformHooks::telemetry
// takes StartNativeTelemetry; without a registered transport it starts nothing (returns null).
#pragma once

#include <memory>
#include <string>

#include "app/session/TelemetryRun.h"

class TelemetryTransport;
using TelemetryTransportMaker = std::unique_ptr<TelemetryTransport> (*)(const std::string& url);

void SetTelemetryTransportMaker(TelemetryTransportMaker maker);
std::unique_ptr<TelemetryRun> StartNativeTelemetry(const TelemetrySetup& setup);
