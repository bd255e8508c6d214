// The one owner of the engine's process-wide state: the clock, input, platform description, focus,
// trace, log sinks, key-value store, audio output, haptics backend, analytics sinks, random
// generator, press hook, loaded scenes and the live singleton instances. Constructing a scope puts
// all of it back to the state a fresh process has; destroying it unloads every scene (their teardown
// still runs against the state the run set up) and puts everything back again. A run session holds
// one, and so does every test fixture that touches any of this state, so nothing leaks from one run
// or test into the next.
//
// The scene reader a test installs (SceneManager::SetSceneReader) is left alone: it is a seam a test installs
// around the runs it makes, and that test removes it.
//
// One scope at a time: a second one while another lives is a wiring bug (a test fixture that also
// starts a session, say) and asserts.
#pragma once

namespace engine {

class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

    // True while a scope lives.
    static bool active();
};

} // namespace engine
