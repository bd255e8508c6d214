// BackNavigationController: what "back" does (Escape on a keyboard, the phone's back gesture in a
// browser). It closes the open panel (the developer menu, then the settings panel); with none open
// it resumes a paused game (as the pause overlay's resume button does) or pauses a playing run
// (through GameMotor.PauseGame, as the HUD's pause button does). Anywhere else, the main view or
// the finish view, back does nothing and asks nothing. Each frame it tells the platform whether
// back has something to do, so that the web page keeps a history entry for the back gesture only
// then and otherwise lets it leave the page as usual.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Korvel {

class CheatMenuController;
class SettingsMenuController;

class BackNavigationController : public engine::Component {
    TB_COMPONENT(BackNavigationController)
public:
    static void DescribeFields(engine::Fields<BackNavigationController>& f);

    void OnFrame() override;
    void OnLateFrame() override;
    void OnDeactivate() override;

    // One press of back.
    void Back();
    // Back would close, resume or pause something now.
    bool HasSomethingToDo() const;

private:
    // The scene's developer menu and settings panel, looked up again only when the scene's tree
    // changed (asked every frame; a search of the whole tree each time was a good part of a frame).
    void FindPanels() const;
    mutable CheatMenuController* developer_ = nullptr;
    mutable SettingsMenuController* settings_ = nullptr;
    mutable uint64_t panelsVersion_ = UINT64_MAX;
};

} // namespace Korvel
