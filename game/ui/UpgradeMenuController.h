// UpgradeMenuController: the upgrade panel on the play screen before a run starts. It shows, for
// damage, range and income, the current value and the price of the next level with an enabled or
// disabled background; the panel appears from level 2 on when a game is prepared and goes away at
// the player's first touch. The buy buttons call UpgradesManager's sales directly.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Korvel {

class UpgradesManager;

class UpgradeMenuController : public engine::Component {
    TB_COMPONENT(UpgradeMenuController)
public:
    engine::Object* upgradePanel = nullptr;
    engine::ui::Text* damageNumberText = nullptr;
    engine::ui::Text* rangeNumberText = nullptr;
    engine::ui::Text* incomeNumberText = nullptr;
    engine::ui::Text* damageCostText = nullptr;
    engine::ui::Text* rangeCostText = nullptr;
    engine::ui::Text* incomeCostText = nullptr;
    engine::Object* damageBackground = nullptr;
    engine::Object* disabledDamageBackground = nullptr;
    engine::Object* rangeBackground = nullptr;
    engine::Object* disabledRangeBackground = nullptr;
    engine::Object* disabledDiamondImage = nullptr;
    engine::Object* incomeBackground = nullptr;
    engine::Object* disabledIncomeBackground = nullptr;

    static void DescribeFields(engine::Fields<UpgradeMenuController>& f);

    void OnActivate() override;
    void OnFirstFrame() override;

    void HideUpgradeMenu();
    void UpdateUpgradeButtonTexts();
    void CheckAndSetButtonBackground();

private:
    void OnPrepareNewGame(bool bIsRematch);
};

} // namespace Korvel
