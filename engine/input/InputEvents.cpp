#include "engine/input/InputEvents.h"

namespace engine {
namespace {

InputListener g_listener = nullptr;
void* g_user = nullptr;
int g_muted = 0;

} // namespace

void SetInputListener(InputListener listener, void* user) {
    g_listener = listener;
    g_user = user;
}

void NotifyInput(const InputEvent& event) {
    if (g_listener && g_muted == 0) g_listener(event, g_user);
}

InputNotifyMute::InputNotifyMute() {
    ++g_muted;
}

InputNotifyMute::~InputNotifyMute() {
    --g_muted;
}

} // namespace engine
