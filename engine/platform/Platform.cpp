#include "engine/platform/Platform.h"

namespace engine {
namespace {

PlatformKind g_kind = PlatformKind::Headless;
bool g_developerMode = false;
bool g_backWanted = false;

} // namespace

PlatformKind Platform::kind() {
    return g_kind;
}
bool Platform::developerMode() {
    return g_developerMode;
}
bool Platform::backWanted() {
    return g_backWanted;
}
void Platform::SetBackWanted(bool wanted) {
    g_backWanted = wanted;
}
void Platform::SetKind(PlatformKind kind) {
    g_kind = kind;
}
void Platform::SetDeveloperMode(bool on) {
    g_developerMode = on;
}

void Platform::Reset() {
    g_kind = PlatformKind::Headless;
    g_developerMode = false;
    g_backWanted = false;
}

} // namespace engine
