// TutorialUIController: the tutorial overlay of level 1. Every prepare of level 1 shows it and hides
// the other listed interface; the player's first touch hides it and brings the others back, all but
// the first entry, which another component shows again when it is needed.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Korvel {

class TutorialUIController : public engine::Component {
    TB_COMPONENT(TutorialUIController)
public:
    engine::Object* tutorialUI = nullptr;
    std::vector<engine::Object*> otherUI;

    static void DescribeFields(engine::Fields<TutorialUIController>& f);

    void OnActivate() override;

    void ShowTutorial(bool bIsRematch);
    void DeactivateTutorialMenu();

private:
};

} // namespace Korvel
