// UpgradeMenuController: the upgrade panel on the play screen before a run starts. It shows, for
// damage, range and income, the current value and the price of the next level with an enabled or
// disabled background; the panel appears from level 2 on when a game is prepared and goes away at
// the player's first touch. The buy buttons call UpgradesManager's sales directly.
//
// Only the three cards take taps (a tap anywhere else is the run's first press). A card tapped when
// its level cannot be bought (too few diamonds, or range at its cap) shakes, and its hint label says
// what the next level costs, in the authored costHintFormat: the string table's id of the hint
// ("{n}" stands for the price), or a format of its own with "{cost}" for the price.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "game/ui/UpgradeCardShake.h"

namespace engine::ui {
class Text;
class UiRect;
} // namespace engine::ui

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
    engine::ui::UiRect* damageCard = nullptr;
    engine::ui::UiRect* rangeCard = nullptr;
    engine::ui::UiRect* incomeCard = nullptr;
    engine::ui::Text* damageHintText = nullptr;
    engine::ui::Text* rangeHintText = nullptr;
    engine::ui::Text* incomeHintText = nullptr;
    std::string costHintFormat = "NEED {cost}";

    static void DescribeFields(engine::Fields<UpgradeMenuController>& f);

    void OnActivate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    // Buttons, bound on each card before its sale: the answer to a tap the card cannot sell.
    void OnDamageCardClick();
    void OnRangeCardClick();
    void OnIncomeCardClick();

    // The hint for a price in the current language.
    std::string CostHint(int price) const;

    void HideUpgradeMenu();
    void UpdateUpgradeButtonTexts();
    void CheckAndSetButtonBackground();

private:
    enum Card { kDamage, kRange, kIncome };
    void OnPrepareNewGame(bool bIsRematch);
    void RefuseIfUnaffordable(Card card, bool affordable, int price);
    void StopShakes();

    std::array<UpgradeCardShake, 3> shakes_;
    UpgradeCardShake::Look shakeLook_;
};

} // namespace Korvel
