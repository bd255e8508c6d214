// InventoryManager: the gem and coin counts in the key-value store. Increments read the stored
// value at the moment of the call and write the sum at once; there are no bounds (a decrease below
// zero is stored as a negative count). The private mirrors only show the stored values in tools.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Korvel {

class InventoryManager : public engine::Component {
    TB_COMPONENT(InventoryManager)
    TB_SINGLETON(InventoryManager)
public:
    static void DescribeFields(engine::Fields<InventoryManager>& f);

    void OnFirstFrame() override { UpdateDebugInfo(); }

    int GetGemsCount() const;
    void SetGemsCount(int nCount);
    void IncreaseGemsCount(int nCount);
    void DecreaseGemsCount(int nCount);
    bool HasEnoughGems(int nCount) const;
    // The shortage: nCount - stored when the stored count does not exceed nCount, else 0.
    int CalculateRequiredGemsCount(int nCount) const;

    int GetCoinsCount() const;
    void SetCoinsCount(int nCount);
    void IncreaseCoinsCount(int nCount);
    void DecreaseCoinsCount(int nCount);
    bool HasEnoughCoins(int nCount) const;
    int CalculateRequiredCoinsCount(int nCount) const;

    void UpdateDebugInfo();

private:
    int32_t nGemsCount = 0;
    int32_t nCoinsCount = 0;
};

} // namespace Korvel
