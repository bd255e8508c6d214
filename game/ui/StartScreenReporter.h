// StartScreenReporter: tells the platform, after each frame, whether the game stands on its start
// screen: the main view, or a game waiting for the first press of its run (the screen a launch
// lands on), with no panel open and no pause. The web page offers its fullscreen button only then,
// so the button never covers a run.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {
class View;
}

namespace Korvel {

class StartScreenReporter : public engine::Component {
    TB_COMPONENT(StartScreenReporter)
public:
    engine::ui::View* viewMain = nullptr;

    static void DescribeFields(engine::Fields<StartScreenReporter>& f);

    void OnLateFrame() override;
    void OnDeactivate() override;

    bool OnStartScreen() const;
};

} // namespace Korvel
