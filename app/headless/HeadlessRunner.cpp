/*
 * Turns the argument words into options, then either hands them to RunReplay or steps a Session by
 * one unchanging frame time until Step returns false. The exit code comes from Session::Finish, or
 * is the usage code when parsing fails. RunReplay takes its hooks from HeadlessPlatform too.
 */
#include "app/headless/HeadlessRunner.h"

#include <iostream>

#include "app/headless/Replay.h"
#include "app/session/NativeStore.h"
#include "app/session/Options.h"
#include "app/session/Session.h"
#ifndef __EMSCRIPTEN__
#include "app/telemetry/NativeTelemetry.h" // the node build has no transport
#endif

namespace {

constexpr double kDefaultFrameTime = 1.0 / 60.0;

int Usage(std::ostream& err, const std::string& message) {
    err << "tetherblade: " << message << "\n" << UsageText() << "\n";
    return exitcode::kUsage;
}

} // namespace

PlatformHooks HeadlessPlatform() {
    PlatformHooks hooks;
    hooks.kind = engine::PlatformKind::Headless;
    hooks.defaultDataDir = DefaultNativeDataDir;
    hooks.openStore = OpenNativeStore;
#ifndef __EMSCRIPTEN__
    hooks.telemetry = StartNativeTelemetry;
#endif
    return hooks;
}

int RunHeadless(const std::vector<std::string>& args) {
    return RunHeadless(args, std::cerr);
}

int RunHeadless(const std::vector<std::string>& args, std::ostream& err) {
    RunOptionsParse parsed = ParseRunOptions(args, RunMode::Headless);
    if (!parsed.ok) return Usage(err, parsed.error);
    // Tested before the session options are moved out, as a replay takes the whole parsed set.
    if (!parsed.options.replay.empty()) return RunReplay(std::move(parsed.options), err);
    SessionOptions options = std::move(parsed.options.session);
    options.needsEnd = true;
    const double dt = parsed.options.frameTime.value_or(kDefaultFrameTime);

    PlatformHooks hooks = HeadlessPlatform();
    // The hooks hold a pointer to the stream, so err must outlive the session.
    hooks.err = &err;
    Session session(std::move(options), std::move(hooks));
    if (session.Start())
        while (session.Step(dt)) {
        }
    // Finish runs even when Start returned false, since the exit code comes from it.
    const int code = session.Finish();
    if (!session.message().empty()) err << session.message() << "\n";
    return code;
}
