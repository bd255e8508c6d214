#include "engine/input/InputEvents.h"

#include <atomic>

namespace engine {
namespace {

// Atomic: the desktop opens its window (which sets the screen size) while its session is set up
// on another thread.
std::atomic<InputListener> g_listener{nullptr};
std::atomic<void*> g_user{nullptr};
thread_local int g_muted = 0;

} // namespace

void SetInputListener(InputListener listener, void* user) {
    g_listener.store(nullptr);
    g_user.store(user);
    g_listener.store(listener);
}

void NotifyInput(const InputEvent& event) {
    if (g_muted != 0) return;
    if (const InputListener listener = g_listener.load()) listener(event, g_user.load());
}

InputNotifyMute::InputNotifyMute() {
    ++g_muted;
}

InputNotifyMute::~InputNotifyMute() {
    --g_muted;
}

} // namespace engine
