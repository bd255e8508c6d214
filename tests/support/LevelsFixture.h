// Scenario tests whose script is written for a layout of its own: while a LevelsFixture lives, the
// game scene reads its level layouts from a fixture file in place of assets/scenes/game/levels.json
// (every other scene, and the game scene without a fixture, load as authored). So a test of how
// the game plays does not move whenever the authored levels are retuned.
#pragma once

#include <string>

namespace tests {

class LevelsFixture {
public:
    // fixture: a levels file under the source tree ("" = the authored levels); may be changed
    // between runs.
    explicit LevelsFixture(std::string fixture = "");
    ~LevelsFixture();
    LevelsFixture(const LevelsFixture&) = delete;
    LevelsFixture& operator=(const LevelsFixture&) = delete;

    void Use(std::string fixture) { fixture_ = std::move(fixture); }

private:
    std::string fixture_;
};

} // namespace tests
