// UpgradesManager: the three permanent upgrades bought with diamonds between runs (damage, income,
// range). It keeps one level per upgrade in the key-value store, derives the run stats that blades,
// the thrower and diamonds read (_damage, _income, _maxThrowPow), the price of the next level of
// each upgrade and whether the diamond total covers it, and sells one level at a time. A sale
// raises OnSpentDiamond, then OnStatsChanged, after the stats were recomputed.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/Delegate.h"

namespace Korvel {

class UpgradesManager : public engine::Component {
    TB_COMPONENT(UpgradesManager)
    TB_SINGLETON(UpgradesManager)
public:
    using OnStatsChange = void();
    using OnSpendDiamond = void();

    int32_t _damage = 1;
    int32_t _income = 1;
    float _maxThrowPow = 10.0f;

    int32_t damageLevel = 0;
    int32_t incomeLevel = 0;
    int32_t maxThrowLevel = 0;
    int32_t damageDiamondToSpend = 0;
    int32_t incomeDiamondToSpend = 0;
    int32_t maxThrowDiamondToSpend = 0;
    bool canBuyDamage = false;
    bool canBuyIncome = false;
    bool canBuyRange = false;
    bool bIsMaxRange = false;

    EventOf<OnStatsChange> OnStatsChanged;
    EventOf<OnSpendDiamond> OnSpentDiamond;

    static void DescribeFields(engine::Fields<UpgradesManager>& f);

    void OnActivate() override;
    void OnFirstFrame() override { SetStats(); }

    // Reloads the levels and recomputes stats, prices and affordability; raises nothing.
    void SetStats();
    void GetStatsFromSave();

    // Buy one level each; bound to the buy buttons of the upgrade panel.
    void UpgradeAndSaveDamage();
    void UpgradeAndSaveIncome();
    void UpgradeAndSaveMaxThrow();

    float BaseMaxThrowPow() const { return baseMaxThrowPow; }

private:
    float baseMaxThrowPow = 15.0f;

    void OnPrepareNewGame(bool bIsRematch);
    void CheckIfCanBuy();
    void CheckIfCanBuyIncome();
    void CheckIfCanBuyDamage();
    void CheckIfCanBuyRange();
    // The runner's upgrade particle effect.
    void PlayUpgradeEffect();
};

} // namespace Korvel
