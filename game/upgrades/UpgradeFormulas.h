// The arithmetic of the permanent upgrades, in single precision with every conversion to an
// integer truncating toward zero: the run stats derived from the upgrade levels and the diamond
// price of the next level of each upgrade.
#pragma once

#include <cstdint>

namespace Korvel::UpgradeFormulas {

// The single-precision values nearest to 1.67 and 0.2.
inline constexpr float kPriceExponent = 1.67f;
inline constexpr float kRangeStep = 0.2f;
inline constexpr int32_t kMaxThrowLevelCap = 40;

// integer part of (level x 1.67)
int32_t Damage(int32_t damageLevel);
// the income level itself
int32_t Income(int32_t incomeLevel);
// baseMaxThrowPow + level x 0.2
float MaxThrowPow(float baseMaxThrowPow, int32_t maxThrowLevel);
// integer part of (5 x L^1.67 + 5): the damage and the range price
int32_t PowerPrice(int32_t level);
// integer part of (5 x L x L + 5), the square on the level as a float: the income price
int32_t IncomePrice(int32_t level);

} // namespace Korvel::UpgradeFormulas
