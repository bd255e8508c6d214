// PauseMenuController: the pause overlay. While the game is paused (by the HUD's pause button, or by
// the window or page losing focus while a run is playing) game time is frozen and the overlay is
// shown; its resume button resumes the game, and leaving the paused state by any route hides the
// overlay. It also owns the rule for game time: frozen while the game is paused or a freezing panel
// (the settings panel, the developer menu) is open, slowed while the first level's coach holds a
// prompt, running otherwise.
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

    // Sets the time scale by the rule above; called whenever the pause or a freezing panel changes,
    // so that neither closing a panel nor resuming lets time run while the other still holds it.
    static void UpdateTimeScale(const engine::Scene& scene);

private:
    void OnStateChange(GameState gsOld, GameState gsNew);
    void OnFocusLost();
};

} // namespace Korvel
