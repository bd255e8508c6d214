/*
 * Keeps the offer and the answers as integers in the key-value store, while the listener is held
 * only in memory. Offer comes first: without a stored offer, both answer methods return without
 * doing anything.
 */
#include "engine/analytics/TelemetryConsent.h"

#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

TelemetryConsentListener* g_listener = nullptr;

// Off is stored as an absent key, and the store is touched only when something has to change.
void SetFlag(const char* key, bool on) {
    KeyValueStore& store = Store();
    if (on && store.GetInt(key, 0) != 1)
        store.SetInt(key, 1);
    else if (!on && store.HasKey(key))
        store.DeleteKey(key);
}

} // namespace

void TelemetryConsent::Offer(bool playerDecides, bool crashWaiting, TelemetryConsentListener* listener) {
    SetFlag(kOfferedKey, playerDecides);
    SetFlag(kCrashKey, playerDecides && crashWaiting);
    g_listener = listener;
}

void TelemetryConsent::Withdraw() {
    // The player's own answer under kStoreKey stays.
    SetFlag(kOfferedKey, false);
    SetFlag(kCrashKey, false);
    g_listener = nullptr;
}

bool TelemetryConsent::offered() {
    return Store().GetInt(kOfferedKey, 0) == 1;
}

bool TelemetryConsent::promptWanted() {
    // A stored 0 counts as an answer, so a refusal also ends the prompt.
    return offered() && !Store().HasKey(kStoreKey);
}

bool TelemetryConsent::granted() {
    return Store().GetInt(kStoreKey, 0) == 1;
}

void TelemetryConsent::Answer(bool share) {
    if (!offered()) return;
    Store().SetInt(kStoreKey, share ? 1 : 0);
    if (g_listener) g_listener->ConsentAnswered(share);
}

bool TelemetryConsent::crashWaiting() {
    return offered() && Store().GetInt(kCrashKey, 0) == 1;
}

void TelemetryConsent::AnswerCrash(bool send) {
    if (!crashWaiting()) return;
    // Cleared before the listener is told, so a repeated answer is ignored.
    Store().DeleteKey(kCrashKey);
    if (g_listener) g_listener->CrashAnswered(send);
}

void TelemetryConsent::Reset() {
    g_listener = nullptr;
}

} // namespace engine
