/*
 * Holds the engine's view of its platform as plain process-wide variables behind static accessors,
 * so the two sides exchange state without sharing an object. Setters store the value and notify
 * nobody; a reader sees it when it next asks. No lock guards them, so calls belong on one thread.
 */
#include "engine/platform/Platform.h"

namespace engine {
namespace {

PlatformKind g_kind = PlatformKind::Headless;
bool g_developerMode = false;
bool g_backWanted = false;
bool g_reducedMotion = false;
bool g_startScreen = false;
bool g_developerMenu = false;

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
bool Platform::startScreenShown() {
    return g_startScreen;
}
void Platform::SetStartScreenShown(bool shown) {
    g_startScreen = shown;
}
bool Platform::developerMenuOpen() {
    return g_developerMenu;
}
void Platform::SetDeveloperMenuOpen(bool open) {
    g_developerMenu = open;
}
bool Platform::prefersReducedMotion() {
    return g_reducedMotion;
}
void Platform::SetPrefersReducedMotion(bool on) {
    g_reducedMotion = on;
}
void Platform::SetKind(PlatformKind kind) {
    g_kind = kind;
}
void Platform::SetDeveloperMode(bool on) {
    g_developerMode = on;
}

// Repeats the variables' starting values; a flag added above must be reset here too, or it
// outlives the reset.
void Platform::Reset() {
    g_kind = PlatformKind::Headless;
    g_developerMode = false;
    g_backWanted = false;
    g_reducedMotion = false;
    g_startScreen = false;
    g_developerMenu = false;
}

} // namespace engine
