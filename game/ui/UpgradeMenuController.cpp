/*
 * Keeps the upgrade panel in step with UpgradesManager, which holds the levels, prices and can-buy
 * flags; this component stores none of them and reads them again at every refresh. Events drive
 * two separate refreshes, one for the labels and one for the backgrounds, and preparing a game
 * from level 2 on runs both. A card tap takes another path: the click handler reads the flag and
 * the price, RefuseIfUnaffordable drops the tap if the purchase is possible, and otherwise it
 * starts the card's shake, which OnFrame then advances.
 */
#include "game/ui/UpgradeMenuController.h"

#include <string>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/locale/Locale.h"
#include "engine/scene/Object.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

namespace {

void SetActive(engine::Object* object, bool active) {
    if (object) object->SetActive(active);
}

void SetNumberLabel(engine::ui::Text* label, int64_t n) {
    if (label) label->SetNumber(n);
}

// The affordable look when enabled, the disabled look otherwise.
void SetBackgrounds(engine::Object* enabledLook, engine::Object* disabledLook, bool enabled) {
    SetActive(enabledLook, enabled);
    SetActive(disabledLook, !enabled);
}

} // namespace

void UpgradeMenuController::DescribeFields(engine::Fields<UpgradeMenuController>& f) {
    f.Field("upgradePanel", &UpgradeMenuController::upgradePanel);
    f.Field("damageNumberText", &UpgradeMenuController::damageNumberText);
    f.Field("rangeNumberText", &UpgradeMenuController::rangeNumberText);
    f.Field("incomeNumberText", &UpgradeMenuController::incomeNumberText);
    f.Field("damageCostText", &UpgradeMenuController::damageCostText);
    f.Field("rangeCostText", &UpgradeMenuController::rangeCostText);
    f.Field("incomeCostText", &UpgradeMenuController::incomeCostText);
    f.Field("damageBackground", &UpgradeMenuController::damageBackground);
    f.Field("disabledDamageBackground", &UpgradeMenuController::disabledDamageBackground);
    f.Field("rangeBackground", &UpgradeMenuController::rangeBackground);
    f.Field("disabledRangeBackground", &UpgradeMenuController::disabledRangeBackground);
    f.Field("disabledDiamondImage", &UpgradeMenuController::disabledDiamondImage);
    f.Field("incomeBackground", &UpgradeMenuController::incomeBackground);
    f.Field("disabledIncomeBackground", &UpgradeMenuController::disabledIncomeBackground);
    f.Field("damageCard", &UpgradeMenuController::damageCard);
    f.Field("rangeCard", &UpgradeMenuController::rangeCard);
    f.Field("incomeCard", &UpgradeMenuController::incomeCard);
    f.Field("damageHintText", &UpgradeMenuController::damageHintText);
    f.Field("rangeHintText", &UpgradeMenuController::rangeHintText);
    f.Field("incomeHintText", &UpgradeMenuController::incomeHintText);
    f.Field("costHintFormat", &UpgradeMenuController::costHintFormat);
}

void UpgradeMenuController::OnActivate() {
    GameMotor* motor = GameMotor::Instance();
    LevelManager* level = LevelManager::Instance();
    LevelController* hub = level ? level->controller : nullptr;
    UpgradesManager* upgrades = UpgradesManager::Instance();
    if (motor) Subscribe<&UpgradeMenuController::OnPrepareNewGame>(motor->OnPrepareNewGame);
    if (hub) Subscribe<&UpgradeMenuController::HideUpgradeMenu>(hub->OnFirstPlayerClicked);
    // Spending diamonds can change both the prices and what is still affordable, so OnSpentDiamond
    // feeds both refreshes, while a stats change feeds just the labels.
    if (upgrades) {
        Subscribe<&UpgradeMenuController::UpdateUpgradeButtonTexts>(upgrades->OnStatsChanged);
        Subscribe<&UpgradeMenuController::UpdateUpgradeButtonTexts>(upgrades->OnSpentDiamond);
        Subscribe<&UpgradeMenuController::CheckAndSetButtonBackground>(upgrades->OnSpentDiamond);
    }
    // Both outcomes of a level refresh the backgrounds, so the cards follow the can-buy flags at
    // that point. The labels wait for the manager's own events or the next prepared game.
    if (hub) {
        Subscribe<&UpgradeMenuController::CheckAndSetButtonBackground>(hub->OnLevelCompleted);
        Subscribe<&UpgradeMenuController::CheckAndSetButtonBackground>(hub->OnLevelFailed);
    }
}

void UpgradeMenuController::OnFirstFrame() {
    // Bind takes the card's position at this moment as the place a shake returns to, so the cards
    // must already stand where they belong. Until this has run the shakes hold no card or hint,
    // and stopping them touches no object.
    shakes_[kDamage].Bind(damageCard, damageHintText);
    shakes_[kRange].Bind(rangeCard, rangeHintText);
    shakes_[kIncome].Bind(incomeCard, incomeHintText);
    UpdateUpgradeButtonTexts();
    CheckAndSetButtonBackground();
}

void UpgradeMenuController::OnFrame() {
    const float seconds = engine::Time::unscaledDeltaTime();
    for (UpgradeCardShake& shake : shakes_)
        shake.Advance(shakeLook_, seconds);
}

// The flag has to be read before the sale goes through. After a purchase with the last diamonds it
// could already be false, and a tap that succeeded would shake the card.
void UpgradeMenuController::OnDamageCardClick() {
    if (const UpgradesManager* upgrades = UpgradesManager::Instance())
        RefuseIfUnaffordable(kDamage, upgrades->canBuyDamage, upgrades->damageDiamondToSpend);
}

void UpgradeMenuController::OnRangeCardClick() {
    const UpgradesManager* upgrades = UpgradesManager::Instance();
    if (!upgrades) return;
    // At its cap the range card has no price to tell: it only shakes.
    const int price = upgrades->bIsMaxRange ? -1 : upgrades->maxThrowDiamondToSpend;
    // Being at the cap counts as not buyable whatever canBuyRange says, so a tap on a capped card
    // is refused.
    RefuseIfUnaffordable(kRange, upgrades->canBuyRange && !upgrades->bIsMaxRange, price);
}

void UpgradeMenuController::OnIncomeCardClick() {
    if (const UpgradesManager* upgrades = UpgradesManager::Instance())
        RefuseIfUnaffordable(kIncome, upgrades->canBuyIncome, upgrades->incomeDiamondToSpend);
}

void UpgradeMenuController::RefuseIfUnaffordable(Card card, bool affordable, int price) {
    if (affordable) return;
    // A negative price stands for no price and passes an empty text, so the card shakes without
    // starting a hint. A price of 0 would still be told.
    shakes_[card].Start(shakeLook_, price >= 0 ? CostHint(price) : std::string());
}

std::string UpgradeMenuController::CostHint(int price) const {
    // The authored format is the string table's id of the hint ("{n}" the price); a format that is
    // no id stands as written, with "{cost}" for the price.
    if (engine::locale::Locale::Has(costHintFormat))
        return engine::locale::Locale::Format(costHintFormat, price);
    static constexpr std::string_view kToken = "{cost}";
    std::string text = costHintFormat;
    const size_t at = text.find(kToken);
    if (at == std::string::npos) return text;
    // With the default format and a price of 150, the token is found at position 5 and the result
    // is "NEED 150". One token is replaced; a second one would stay as written.
    return text.replace(at, kToken.size(), std::to_string(price));
}

void UpgradeMenuController::StopShakes() {
    for (UpgradeCardShake& shake : shakes_)
        shake.Stop();
}

void UpgradeMenuController::OnPrepareNewGame(bool) {
    LevelManager* level = LevelManager::Instance();
    // Missing level data counts as level 0, which keeps the panel hidden just as level 1 does.
    const int levelNumber = level && level->datas ? level->datas->nLevelNumber : 0;
    // Comes before the level check so that both branches leave the cards in place and the hints
    // hidden, with no rest of a shake carried into the new game.
    StopShakes();
    if (levelNumber < 2) {
        SetActive(upgradePanel, false);
        return;
    }
    SetActive(upgradePanel, true);
    UpdateUpgradeButtonTexts();
    CheckAndSetButtonBackground();
}

void UpgradeMenuController::HideUpgradeMenu() {
    SetActive(upgradePanel, false);
}

void UpgradeMenuController::UpdateUpgradeButtonTexts() {
    const UpgradesManager* upgrades = UpgradesManager::Instance();
    if (!upgrades) return;
    // At the cap there is no next level to price, so the range label turns to the localized
    // maximum text, and the cost and the diamond image are switched off.
    if (upgrades->bIsMaxRange) {
        if (rangeNumberText) rangeNumberText->SetLocalized("upgrade.max");
        if (rangeCostText) rangeCostText->object().SetActive(false);
        SetActive(disabledDiamondImage, false);
    } else {
        SetNumberLabel(rangeNumberText, upgrades->maxThrowLevel);
        SetNumberLabel(rangeCostText, upgrades->maxThrowDiamondToSpend);
    }
    SetNumberLabel(damageNumberText, upgrades->_damage);
    SetNumberLabel(incomeNumberText, upgrades->_income);
    SetNumberLabel(damageCostText, upgrades->damageDiamondToSpend);
    SetNumberLabel(incomeCostText, upgrades->incomeDiamondToSpend);
}

void UpgradeMenuController::CheckAndSetButtonBackground() {
    const UpgradesManager* upgrades = UpgradesManager::Instance();
    if (!upgrades) return;
    SetBackgrounds(damageBackground, disabledDamageBackground, upgrades->canBuyDamage);
    // The same test as in OnRangeCardClick. The two must stay alike, or a card that looks enabled
    // would shake when tapped and one that looks disabled would keep still.
    SetBackgrounds(rangeBackground, disabledRangeBackground, upgrades->canBuyRange && !upgrades->bIsMaxRange);
    SetBackgrounds(incomeBackground, disabledIncomeBackground, upgrades->canBuyIncome);
}

TB_REGISTER_COMPONENT(UpgradeMenuController, 0)

// The panel's three buy buttons call the manager's sales directly; the panel makes them bindable.
TB_BIND_OPERATION(UpgradesManager, UpgradeAndSaveDamage)
TB_BIND_OPERATION(UpgradesManager, UpgradeAndSaveMaxThrow)
TB_BIND_OPERATION(UpgradesManager, UpgradeAndSaveIncome)
TB_BIND_OPERATION(UpgradeMenuController, OnDamageCardClick)
TB_BIND_OPERATION(UpgradeMenuController, OnRangeCardClick)
TB_BIND_OPERATION(UpgradeMenuController, OnIncomeCardClick)

} // namespace Korvel
