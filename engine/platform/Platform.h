// What the running platform tells the engine and the game about itself: which platform it is and
// whether developer mode (--dev) is on. Set once by the entry point before the first scene loads.
#pragma once

namespace engine {

enum class PlatformKind { Headless, Desktop, Web };

class Platform {
public:
    static PlatformKind kind();
    static bool isHeadless() { return kind() == PlatformKind::Headless; }
    // Developer tools (debug keys, the developer menu) are available.
    static bool developerMode();

    static void SetKind(PlatformKind kind);
    static void SetDeveloperMode(bool on);
    // Back to a headless platform without developer mode.
    static void Reset();
};

} // namespace engine
