/*
 * Keeps the gem and coin counts as integers in the key-value store, which the checks and sums read
 * afresh on each call. A change reads the old count through StoredValues, writes the new one
 * through engine::Store and then runs UpdateDebugInfo to copy the stored counts into the two
 * mirror fields. Where an event follows, it comes last, so a handler that reads the counts already
 * sees the new values.
 */
#include "game/storage/InventoryManager.h"

#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/store/KeyValueStore.h"
#include "game/storage/StorageEventsManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {
namespace {

// Without a StorageEventsManager instance the write still stands and goes unannounced.
void AnnounceGems() {
    if (StorageEventsManager* events = StorageEventsManager::Instance()) events->StorageGemsCountChanged();
}

void AnnounceCoins() {
    if (StorageEventsManager* events = StorageEventsManager::Instance()) events->StorageCoinsCountChanged();
}

// Stored 3 against a needed 10 gives a difference of -7, so the shortage is 7; stored 10 or 12
// gives 0. A negative stored count adds to the shortage: -4 against 10 gives 14.
int Shortage(int stored, int nCount) {
    return engine::Saturating::Sub(stored, nCount) <= 0 ? engine::Saturating::Sub(nCount, stored) : 0;
}

} // namespace

int InventoryManager::GetGemsCount() const {
    return StoredValues::GetInt(StorageKeys::kGemsCount);
}

// Announces even when nCount equals the count already stored.
void InventoryManager::SetGemsCount(int nCount) {
    engine::Store().SetInt(StorageKeys::kGemsCount, nCount);
    UpdateDebugInfo();
    AnnounceGems();
}

void InventoryManager::IncreaseGemsCount(int nCount) {
    // An absent count, or one held as another kind, reads as 0, so adding 5 to it writes 5.
    engine::Store().SetInt(StorageKeys::kGemsCount, engine::Saturating::Add(GetGemsCount(), nCount));
    UpdateDebugInfo();
    AnnounceGems();
}

void InventoryManager::DecreaseGemsCount(int nCount) {
    engine::Store().SetInt(StorageKeys::kGemsCount, engine::Saturating::Sub(GetGemsCount(), nCount));
    UpdateDebugInfo();
    AnnounceGems();
}

// An exact match is enough, in step with the shortage of 0 that CalculateRequiredGemsCount gives
// for it.
bool InventoryManager::HasEnoughGems(int nCount) const {
    return GetGemsCount() >= nCount;
}

int InventoryManager::CalculateRequiredGemsCount(int nCount) const {
    return Shortage(GetGemsCount(), nCount);
}

int InventoryManager::GetCoinsCount() const {
    return StoredValues::GetInt(StorageKeys::kCoinsCount);
}

void InventoryManager::SetCoinsCount(int nCount) {
    engine::Store().SetInt(StorageKeys::kCoinsCount, nCount);
    UpdateDebugInfo();
    AnnounceCoins();
}

void InventoryManager::IncreaseCoinsCount(int nCount) {
    engine::Store().SetInt(StorageKeys::kCoinsCount, engine::Saturating::Add(GetCoinsCount(), nCount));
    UpdateDebugInfo();
}

void InventoryManager::DecreaseCoinsCount(int nCount) {
    engine::Store().SetInt(StorageKeys::kCoinsCount, engine::Saturating::Sub(GetCoinsCount(), nCount));
    UpdateDebugInfo();
}

bool InventoryManager::HasEnoughCoins(int nCount) const {
    return GetCoinsCount() >= nCount;
}

int InventoryManager::CalculateRequiredCoinsCount(int nCount) const {
    return Shortage(GetCoinsCount(), nCount);
}

void InventoryManager::UpdateDebugInfo() {
    // Rereads the store instead of taking the new count as an argument, so it has to run after the
    // write.
    nGemsCount = GetGemsCount();
    nCoinsCount = GetCoinsCount();
}

TB_REGISTER_SINGLETON(InventoryManager, 0)

void InventoryManager::DescribeFields(engine::Fields<InventoryManager>& f) {
    f.Field("nGemsCount", &InventoryManager::nGemsCount);
    f.Field("nCoinsCount", &InventoryManager::nCoinsCount);
}

} // namespace Korvel
