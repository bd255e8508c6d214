// Soak: many games back to back in one session on the game scene, with the store on disk, as a long
// sitting would play them: most won (a throw, then the developer key W), every fifth lost (the
// runner held until it runs into an enemy), the finish view's play button between them. Every game
// must end and the heap must stay flat from the first games to the last. The sanitizer build reports
// any fault on the way. TB_SOAK_GAMES sets the number of games (./dev soak plays 300).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <string>
#include <vector>

#include "app/session/NativeStore.h"
#include "app/session/Session.h"
#include "engine/input/Input.h"
#include "engine/input/PressHook.h"
#include "game/hub/GameMotor.h"
#include "tests/engine/store/TempDirectory.h"

#if defined(__SANITIZE_ADDRESS__)
#define TB_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TB_SOAK_ASAN 1
#endif
#endif
#ifdef TB_SOAK_ASAN
// The sanitizer runtime's own count, declared here: GCC does not install the header that has it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap now (freed memory the sanitizer keeps aside not included).
size_t LiveHeapBytes() {
#ifdef TB_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

int SoakGames() {
    const char* text = std::getenv("TB_SOAK_GAMES");
    const int games = text ? std::atoi(text) : 0;
    return games > 0 ? games : 30;
}

TEST(Soak, GamesBackToBackEndAndKeepTheHeapFlat) {
    const int games = SoakGames();
    engine::testing::TempDirectory dir;
    SessionOptions options;
    options.scene = "game";
    options.seed = 7;
    options.dataDir = dir.path();
    options.developerMode = true;
    options.logToStderr = false;
    options.logPath = dir / "log.txt";
    PlatformHooks hooks;
    hooks.openStore = OpenNativeStore;
    int played = 0;
    std::vector<size_t> heap; // at the start of each game
    {
        Session session(options, hooks);
        ASSERT_TRUE(session.Start()) << session.message();

        int64_t gameFrame = 0;     // frames since this game began playing
        int64_t finishedFrame = 0; // frames since it ended
        bool playing = false;
        bool held = false; // the finger is down
        const int64_t frameLimit = static_cast<int64_t>(games) * 900 + 600;
        while (session.running() && played < games && session.frame() < frameLimit) {
            session.BeginFrame();
            const Korvel::GameMotor* motor = Korvel::GameMotor::Instance();
            const bool nowPlaying = motor && motor->IsPlaying();
            if (nowPlaying && !playing) {
                heap.push_back(LiveHeapBytes());
                gameFrame = 0;
            }
            if (!nowPlaying && playing) {
                ++played;
                finishedFrame = 0;
                if (held) engine::Input::PointerUp();
                held = false;
            }
            playing = nowPlaying;

            const engine::Vec2 screen = engine::Input::screenSize();
            const bool loses = played % 5 == 4;
            if (playing) {
                ++gameFrame;
                if (gameFrame == 20) engine::Input::PointerDown(screen.x * 0.5f, screen.y * 0.6f);
                held = held || gameFrame == 20;
                if (held && gameFrame == (loses ? 600 : 40)) {
                    engine::Input::PointerUp();
                    held = false;
                }
                if (!loses && gameFrame == 60) engine::Input::KeyPressed("w");
            } else if (++finishedFrame == 150) {
                std::string error;
                EXPECT_TRUE(engine::Press("ViewFinishController", "OnButtonPlayClick", error)) << error;
            }
            session.Step(1.0 / 60.0);
        }
        EXPECT_EQ(session.exitCode(), 0) << session.message();
        ASSERT_EQ(played, games) << "a game did not end by frame " << session.frame();
        std::cout << "soak: " << games << " games in " << session.frame() << " frames\n";
    }
    int failed = 0;
    std::ifstream log(dir / "log.txt");
    for (std::string line; std::getline(log, line);)
        failed += line == "<color='purple'>LevelEventsManager OnLevelFailed</color>";
    EXPECT_EQ(failed, games / 5); // every fifth game, as played

    // The largest heap of the games just after warming up against that of the last games.
    ASSERT_GE(heap.size(), 12u);
    const size_t quarter = std::max<size_t>(heap.size() / 4, 2);
    const size_t early = *std::max_element(heap.begin() + 2, heap.begin() + 2 + quarter);
    const size_t late = *std::max_element(heap.end() - quarter, heap.end());
    std::cout << "soak: heap at the early games " << early << " bytes, at the last games " << late
              << " bytes\n";
    EXPECT_LE(late, early + (1u << 20));
}

} // namespace
