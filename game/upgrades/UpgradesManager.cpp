/*
 * Sells the permanent upgrades and keeps stats, prices and affordability flags in step with the
 * saved levels. The derived values are computed in SetStats, which begins by reloading the levels
 * from the store, so a sale has to write its new level there first or the reload would bring the
 * old one back. The diamond total is not held here: LevelOutcome owns it, and flags and sales read
 * it at the moment they run. The flags are therefore a snapshot, and each sale checks the total
 * again for itself.
 */
#include "game/upgrades/UpgradesManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/FloatText.h"
#include "game/core/GamePhases.h"
#include "game/core/LevelOutcome.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"
#include "game/upgrades/RunnerUpgradeEffect.h"
#include "game/upgrades/UpgradeFormulas.h"

namespace Korvel {
namespace {

int32_t TotalDiamonds() {
    const LevelOutcome* hub = LevelOutcome::Current();
    // Without a hub the total counts as 0, which covers no price, since prices start at 5 for
    // level 0.
    return hub ? hub->totalDiamondAmount : 0;
}

} // namespace

void UpgradesManager::OnActivate() {
    // If there is no GamePhases at activation, nothing is subscribed and a newly prepared game
    // does not refresh the stats.
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&UpgradesManager::OnPrepareNewGame>(phases->OnPrepareNewGame);
}

void UpgradesManager::OnPrepareNewGame(bool) {
    SetStats();
}

void UpgradesManager::GetStatsFromSave() {
    damageLevel = StoredValues::GetInt(StorageKeys::kDamageLevel);
    incomeLevel = StoredValues::GetInt(StorageKeys::kIncomeLevel);
    maxThrowLevel = StoredValues::GetInt(StorageKeys::kMaxThrowLevel);
    bIsMaxRange = StoredValues::GetInt(StorageKeys::kIsMaxRange) == 1;
}

void UpgradesManager::SetStats() {
    // The order matters: levels are loaded first, stats and prices are derived from them, and the
    // flags come last because they compare against the new prices. A stored damage level of 2
    // gives _damage 3 (from 3.34) and a next price of 20 (from 20.9).
    GetStatsFromSave();
    _maxThrowPow = UpgradeFormulas::MaxThrowPow(baseMaxThrowPow, maxThrowLevel);
    _damage = UpgradeFormulas::Damage(damageLevel);
    _income = UpgradeFormulas::Income(incomeLevel);
    damageDiamondToSpend = UpgradeFormulas::PowerPrice(damageLevel);
    incomeDiamondToSpend = UpgradeFormulas::IncomePrice(incomeLevel);
    maxThrowDiamondToSpend = UpgradeFormulas::PowerPrice(maxThrowLevel);
    CheckIfCanBuy();
}

void UpgradesManager::CheckIfCanBuy() {
    CheckIfCanBuyIncome();
    CheckIfCanBuyDamage();
    CheckIfCanBuyRange();
}

void UpgradesManager::CheckIfCanBuyIncome() {
    // A total equal to the price is enough, in line with the sale, which refuses a total below it.
    canBuyIncome = TotalDiamonds() >= incomeDiamondToSpend;
}

void UpgradesManager::CheckIfCanBuyDamage() {
    canBuyDamage = TotalDiamonds() >= damageDiamondToSpend;
}

void UpgradesManager::CheckIfCanBuyRange() {
    canBuyRange = TotalDiamonds() >= maxThrowDiamondToSpend;
}

void UpgradesManager::UpgradeAndSaveDamage() {
    // The charge is worked out from the current level, not read from the public
    // damageDiamondToSpend field, which is just refreshed for display.
    const int32_t price = UpgradeFormulas::PowerPrice(damageLevel);
    damageDiamondToSpend = price;
    engine::Log::Write("Damage cost: " + std::to_string(price));
    LevelOutcome* hub = LevelOutcome::Current();
    if (!hub || hub->totalDiamondAmount < price) return;
    hub->SpendDiamond(price);
    PlayUpgradeEffect();
    damageLevel = engine::Saturating::Add(damageLevel, 1);
    engine::Store().SetInt(StorageKeys::kDamageLevel, damageLevel);
    SetStats();
    OnSpentDiamond.Raise();
    OnStatsChanged.Raise();
}

void UpgradesManager::UpgradeAndSaveIncome() {
    const int32_t price = UpgradeFormulas::IncomePrice(incomeLevel);
    incomeDiamondToSpend = price;
    engine::Log::Write("Income cost: " + std::to_string(price));
    LevelOutcome* hub = LevelOutcome::Current();
    if (!hub || hub->totalDiamondAmount < price) return;
    hub->SpendDiamond(price);
    PlayUpgradeEffect();
    incomeLevel = engine::Saturating::Add(incomeLevel, 1);
    engine::Store().SetInt(StorageKeys::kIncomeLevel, incomeLevel);
    SetStats();
    OnSpentDiamond.Raise();
    OnStatsChanged.Raise();
}

void UpgradesManager::UpgradeAndSaveMaxThrow() {
    // At the cap the call ends before anything is priced, logged or charged.
    if (bIsMaxRange) return;
    const int32_t price = UpgradeFormulas::PowerPrice(maxThrowLevel);
    maxThrowDiamondToSpend = price;
    engine::Log::Write("Range cost: " + std::to_string(price));
    engine::Log::Write("Range: " + FloatText(_maxThrowPow));
    engine::Log::Write("Range level: " + std::to_string(maxThrowLevel));
    LevelOutcome* hub = LevelOutcome::Current();
    if (!hub || hub->totalDiamondAmount < price) return;
    hub->SpendDiamond(price);
    PlayUpgradeEffect();
    ++maxThrowLevel;
    // Buying at level 39 reaches 40 and sets the flag, so the next call returns at the top. With
    // the default base of 15 the throw power then stays at 15 + 40 x 0.2 = 23.
    if (maxThrowLevel >= UpgradeFormulas::kMaxThrowLevelCap) {
        maxThrowLevel = UpgradeFormulas::kMaxThrowLevelCap;
        bIsMaxRange = true;
    }
    engine::Store().SetInt(StorageKeys::kMaxThrowLevel, maxThrowLevel);
    // The flag is saved beside the level because SetStats reloads both; unsaved, it would fall
    // back to the stored value at once.
    engine::Store().SetInt(StorageKeys::kIsMaxRange, bIsMaxRange ? 1 : 0);
    SetStats();
    OnSpentDiamond.Raise();
    OnStatsChanged.Raise();
}

void UpgradesManager::PlayUpgradeEffect() {
    // The effect is optional: with no live runner or no particle system assigned, the sale goes on
    // without it.
    RunnerUpgradeEffect* runner = RunnerUpgradeEffect::Current();
    if (runner && runner->upgradeParticles) runner->upgradeParticles->Play();
}

TB_REGISTER_SINGLETON(UpgradesManager, 0)

void UpgradesManager::DescribeFields(engine::Fields<UpgradesManager>& f) {
    f.Field("_damage", &UpgradesManager::_damage);
    f.Field("_income", &UpgradesManager::_income);
    f.Field("_maxThrowPow", &UpgradesManager::_maxThrowPow);
    f.Field("baseMaxThrowPow", &UpgradesManager::baseMaxThrowPow);
    f.Field("damageLevel", &UpgradesManager::damageLevel);
    f.Field("incomeLevel", &UpgradesManager::incomeLevel);
    f.Field("maxThrowLevel", &UpgradesManager::maxThrowLevel);
    f.Field("damageDiamondToSpend", &UpgradesManager::damageDiamondToSpend);
    f.Field("incomeDiamondToSpend", &UpgradesManager::incomeDiamondToSpend);
    f.Field("maxThrowDiamondToSpend", &UpgradesManager::maxThrowDiamondToSpend);
    f.Field("canBuyDamage", &UpgradesManager::canBuyDamage);
    f.Field("canBuyIncome", &UpgradesManager::canBuyIncome);
    f.Field("canBuyRange", &UpgradesManager::canBuyRange);
    f.Field("bIsMaxRange", &UpgradesManager::bIsMaxRange);
}

} // namespace Korvel
