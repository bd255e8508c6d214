/*
 * Returns the engine's global state to its defaults at both ends of a scope's life. Both ends
 * unload the scenes first and reset afterwards, so teardown code still finds the store, input and
 * audio output it ran with. A single flag records that a scope is alive.
 */
#include "engine/EngineScope.h"

#include <cassert>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/TelemetryConsent.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/PressHook.h"
#include "engine/locale/Locale.h"
#include "engine/platform/Focus.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/TextScale.h"

namespace engine {
namespace {

bool g_active = false;

void ResetProcessState() {
    Time::Reset();
    Input::Reset();
    SetPressHandler(nullptr);
    Platform::Reset();
    Focus::Reset();
    Trace::Reset();
    Log::Reset();
    SetStore(nullptr);
    SetAudioOutput(nullptr);
    Haptics::SetBackend(nullptr);
    Analytics::Reset();
    TelemetryConsent::Reset();
    Random::Reset();
    locale::Locale::Reset();
    ui::SetTextScale(1.0f);
    SetSequenceFrame(0);
    SceneManager::SetAssetRoot(".");
    SceneManager::SetSceneFiles(nullptr);
    // Component types stay registered; only the pointer to the live instance is cleared, so that
    // it cannot outlast its component.
    for (ComponentType* type : ComponentRegistry::All())
        type->instance = nullptr;
}

} // namespace

EngineScope::EngineScope() {
    assert(!g_active && "one EngineScope at a time: a test fixture that runs a session must not hold "
                        "its own scope (the session's covers it)");
    g_active = true;
    SceneManager::UnloadAll();
    ResetProcessState();
}

EngineScope::~EngineScope() {
    SceneManager::UnloadAll();
    ResetProcessState();
    // Cleared last, so active() still answers true while the scenes are torn down.
    g_active = false;
}

bool EngineScope::active() {
    return g_active;
}

} // namespace engine
