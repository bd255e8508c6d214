/*
 * Holds one process-wide transport maker and builds the client with the transport it makes for the
 * setup's URL, so registration must come before the start.
 */
#include "app/telemetry/NativeTelemetry.h"

#include "app/telemetry/TelemetryClient.h"

namespace {

TelemetryTransportMaker& Maker() {
    static TelemetryTransportMaker maker = nullptr;
    return maker;
}

} // namespace

void SetTelemetryTransportMaker(TelemetryTransportMaker maker) {
    Maker() = maker;
}

std::unique_ptr<TelemetryRun> StartNativeTelemetry(const TelemetrySetup& setup) {
    if (!Maker()) return nullptr;
    return std::make_unique<TelemetryClient>(setup, Maker()(setup.url));
}
