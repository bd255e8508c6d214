// What the running platform tells the engine and the game about itself: which platform it is and
// whether developer mode (--dev) is on, set once by the entry point before the first scene loads;
// and what the game tells the platform back: whether "back" (Escape, the phone's back gesture) has
// something to do now, which the web page reads after each frame, and whether its developer menu is
// open.
#pragma once

namespace engine {

enum class PlatformKind { Headless, Desktop, Web };

class Platform {
public:
    static PlatformKind kind();
    static bool isHeadless() { return kind() == PlatformKind::Headless; }
    // Developer tools (debug keys, the developer menu) are available.
    static bool developerMode();

    // Back would act now (close a panel, pause or resume); otherwise a platform's own back (the
    // browser's history) goes where it would go without the game.
    static bool backWanted();
    static void SetBackWanted(bool wanted);

    // The game stands on its start screen (main view, or a run waiting for its first press); the
    // web page offers its fullscreen button only then.
    static bool startScreenShown();
    static void SetStartScreenShown(bool shown);

    // The game's developer menu is open; the web page lists its recordings for download then.
    static bool developerMenuOpen();
    static void SetDeveloperMenuOpen(bool open);

    // The player asked the system for less motion (a browser's prefers-reduced-motion); set by
    // the entry point, read with the game's own setting.
    static bool prefersReducedMotion();
    static void SetPrefersReducedMotion(bool on);

    static void SetKind(PlatformKind kind);
    static void SetDeveloperMode(bool on);
    // Back to a headless platform without developer mode, back wanted by nothing.
    static void Reset();
};

} // namespace engine
