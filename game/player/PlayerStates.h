// The runner's four states: idle at the start, running along the path, dead after running into a
// standing enemy (fails the level) and won after reaching the gauntlet (completes the level).
#pragma once

#include "game/player/PlayerBaseState.h"

namespace Korvel {

class PlayerIdleState : public PlayerBaseState {
public:
    void EnterState(PlayerController& player) override;
    void UpdateState(PlayerController& player) override;
};

class PlayerRunState : public PlayerBaseState {
public:
    void EnterState(PlayerController& player) override;
    void UpdateState(PlayerController& player) override;
};

class PlayerDeadState : public PlayerBaseState {
public:
    void EnterState(PlayerController& player) override;
    void UpdateState(PlayerController& player) override;
};

class PlayerLevelWinState : public PlayerBaseState {
public:
    void EnterState(PlayerController& player) override;
    void UpdateState(PlayerController& player) override;
};

} // namespace Korvel
