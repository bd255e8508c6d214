#include "game/upgrades/UpgradeFormulas.h"

#include <cmath>

namespace Korvel::UpgradeFormulas {

int32_t Damage(int32_t damageLevel) {
    const float damage = static_cast<float>(damageLevel) * kPriceExponent;
    return static_cast<int32_t>(damage);
}

int32_t Income(int32_t incomeLevel) {
    return incomeLevel;
}

float MaxThrowPow(float baseMaxThrowPow, int32_t maxThrowLevel) {
    const float step = static_cast<float>(maxThrowLevel) * kRangeStep;
    return baseMaxThrowPow + step;
}

int32_t PowerPrice(int32_t level) {
    const float power = std::pow(static_cast<float>(level), kPriceExponent);
    const float price = 5.0f * power + 5.0f;
    return static_cast<int32_t>(price);
}

int32_t IncomePrice(int32_t level) {
    const float l = static_cast<float>(level);
    const float price = 5.0f * l * l + 5.0f;
    return static_cast<int32_t>(price);
}

} // namespace Korvel::UpgradeFormulas
