// The runner's state interface: one reusable object per state, entered through
// PlayerController::ChangeState and stepped once per frame while the game is playing.
#pragma once

namespace Korvel {

class PlayerController;

class PlayerBaseState {
public:
    virtual ~PlayerBaseState() = default;
    virtual void EnterState(PlayerController& player) = 0;
    virtual void UpdateState(PlayerController& player) = 0;
};

} // namespace Korvel
