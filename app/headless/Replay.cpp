/*
 * Plays a recording through a Session, with the options, the platform set-up and the length of
 * each frame taken from a ReplayPlan.
 */
#include "app/headless/Replay.h"

#include <iostream>

#include "app/headless/HeadlessRunner.h"
#include "app/session/ReplayPlan.h"

int RunReplay(RunOptions o, std::ostream& err) {
    ReplayPlan plan;
    if (!PlanReplay(o, err, plan)) return exitcode::kUsage;
    PlatformHooks hooks = HeadlessPlatform();
    hooks.err = &err;
    plan.SetUpPlatform(hooks);
    // Only the options leave the plan; it must outlive the loop, which asks it for each coming
    // frame's time.
    Session session(std::move(plan.options), std::move(hooks));
    if (session.Start())
        while (session.Step(plan.FrameTime(session.frame() + 1))) {
        }
    const int exitCode = session.Finish();
    if (!session.message().empty()) err << session.message() << "\n";
    return exitCode;
}
