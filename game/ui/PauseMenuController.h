// PauseMenuController: the pause overlay. While the game is paused (by the HUD's pause button, or by
// the window or page losing focus while a run is playing) game time is frozen and the overlay is
// shown; its resume button resumes the game, and leaving the paused state by any route restores the
// time scale and hides the overlay.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameState.h"

namespace Korvel {

class PauseMenuController : public engine::Component {
    TB_COMPONENT(PauseMenuController)
public:
    engine::Object* pauseMenu = nullptr;

    static void DescribeFields(engine::Fields<PauseMenuController>& f);

    void OnActivate() override;

    // Button.
    void OnButtonResumeClick();

    // The time scale the game should run at when a menu that froze time closes: still frozen
    // while the game is paused, so that closing the settings or developer menu never lets a
    // paused run move.
    static void RestoreTimeScale();

private:
    void OnStateChange(GameState gsOld, GameState gsNew);
    void OnFocusLost();
};

} // namespace Korvel
