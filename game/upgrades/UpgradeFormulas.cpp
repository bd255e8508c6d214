/*
 * Turns upgrade levels into run stats and diamond prices. The functions keep no state, so a caller
 * may recompute at will and the same level gives the same figure.
 */
#include "game/upgrades/UpgradeFormulas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Saturating.h"
#include "engine/core/StableMath.h"

namespace Korvel::UpgradeFormulas {

int32_t Damage(int32_t damageLevel) {
    const float damage = static_cast<float>(damageLevel) * kPriceExponent;
    return engine::Saturating::ToInt(damage);
}

int32_t Income(int32_t incomeLevel) {
    return incomeLevel;
}

float MaxThrowPow(float baseMaxThrowPow, int32_t maxThrowLevel) {
    const float step = static_cast<float>(maxThrowLevel) * kRangeStep;
    return baseMaxThrowPow + step;
}

int32_t PowerPrice(int32_t level) {
    const float power = engine::stable::Pow(static_cast<float>(level), kPriceExponent);
    const float price = 5.0f * power + 5.0f;
    return std::max(engine::Saturating::ToInt(price), 0);
}

int32_t IncomePrice(int32_t level) {
    const float l = static_cast<float>(level);
    // Squaring in float avoids the int32 overflow that level x level meets above 46340. Level 3
    // costs 5 x 9 + 5 = 50.
    const float price = 5.0f * l * l + 5.0f;
    return std::max(engine::Saturating::ToInt(price), 0);
}

} // namespace Korvel::UpgradeFormulas
