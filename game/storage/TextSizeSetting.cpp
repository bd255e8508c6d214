/*
 * Reads the stored size through StoredValues, where anything but 0 or 1 reads as 0, and gives the
 * engine a scale of 1.25 or 1.
 */
#include "game/storage/TextSizeSetting.h"

#include "engine/store/KeyValueStore.h"
#include "engine/ui/TextScale.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel::TextSizeSetting {

bool IsLarge() {
    return StoredValues::GetInt(StorageKeys::kTextSize) == 1;
}

void Apply() {
    engine::ui::SetTextScale(IsLarge() ? kLargeScale : 1.0f);
}

void Toggle() {
    engine::Store().SetInt(StorageKeys::kTextSize, IsLarge() ? 0 : 1);
    Apply();
}

} // namespace Korvel::TextSizeSetting
