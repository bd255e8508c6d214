// AnalyticsManager: one operation per event kind of the standard analytics-events facility. While
// the authored switch bIsEnabled is clear nothing is sent; otherwise each operation sends its event
// with its arguments in order (level numbers as decimal strings) to the engine's "standard" sink.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "game/analytics/AnalyticsTypes.h"

namespace Korvel {

// Each event operation ends with optional eventData, which may be left out. Overloads that share a
// name send different events, so the argument types decide what is reported, and a changed
// argument can silently change the event.
class AnalyticsManager : public engine::Component {
    TB_COMPONENT(AnalyticsManager)
    TB_SINGLETON(AnalyticsManager)
public:
    static void DescribeFields(engine::Fields<AnalyticsManager>& f);

    void ScreenVisit(ScreenName screenName, const EventData& eventData = {});
    void CutsceneStart(const std::string& strName, const EventData& eventData = {});
    void CutsceneSkip(const std::string& strName, const EventData& eventData = {});
    void GameStart(const EventData& eventData = {});
    // nIndex is sent as a number, unlike the level numbers below.
    void GameOver(int nIndex, const std::string& strName, const EventData& eventData = {});
    // The level comes from the caller here and in the other level operations; none of them looks
    // up the current level. Nothing checks that a start came before a complete, fail, skip or
    // quit, so callers keep that order themselves.
    void LevelStart(int nLevel, const EventData& eventData = {});
    void LevelComplete(int nLevel, const EventData& eventData = {});
    void LevelUp(int nLevel, const EventData& eventData = {});
    void LevelFail(int nLevel, const EventData& eventData = {});
    void LevelSkip(int nLevel, const EventData& eventData = {});
    void LevelQuit(int nLevel, const EventData& eventData = {});
    // No record is kept of ids already sent, so a caller that wants one event per action has to
    // make sure of it.
    void FirstInteraction(const std::string& strActionId, const EventData& eventData = {});
    void TutorialStart(const std::string& strTutorialId, const EventData& eventData = {});
    void TutorialComplete(const std::string& strTutorialId, const EventData& eventData = {});
    // The tutorial step event.
    void TutorialComplete(int nStepIndex, const std::string& strTutorialId, const EventData& eventData = {});
    void TutorialSkip(const std::string& strTutorialId, const EventData& eventData = {});
    void PushNotificationEnable(const EventData& eventData = {});
    // The push notification click event.
    void PushNotificationEnable(const std::string& strMessageId, const EventData& eventData = {});
    void ChatMessageSent(const EventData& eventData = {});
    // The string overload is the one that sends achievement_unlocked; the two below it with enum
    // arguments send other events.
    void AchievementUnlocked(const std::string& strAchievementId, const EventData& eventData = {});
    // The step comes before the id, both here and in the array sent.
    void AchievementStep(int nStepIndex, const std::string& strAchievementId,
                         const EventData& eventData = {});
    // The user sign-up event.
    void AchievementUnlocked(AuthorizationNetwork authorizationNetwork, const EventData& eventData = {});
    // The social share event.
    void AchievementUnlocked(ShareType shareType, SocialNetwork socialNetwork, const std::string& strSenderId,
                             const std::string& strRecepientId, const EventData& eventData = {});
    // Takes the same arguments as the share it answers, with the original sender still first and
    // the recipient second.
    void SocialShareAccept(ShareType shareType, SocialNetwork socialNetwork, const std::string& strSenderId,
                           const std::string& strRecepientId, const EventData& eventData = {});
    void StoreOpened(StoreType storeType, const EventData& eventData = {});
    void StoreItemClick(StoreType storeType, const std::string& strItemId, const std::string& strItemName,
                        const EventData& eventData = {});
    // nLevel is turned into a string before sending, while fPrice stays a number.
    void IAPTransaction(const std::string& strTransactionContext, float fPrice, const std::string& strItemId,
                        const std::string& strItemType, int nLevel, const std::string& strTransactionId,
                        const EventData& eventData = {});
    // fAmount is a float, so whole amounts are exact up to 16777216; 16777217 would be rounded to
    // 16777216.
    void ItemAcquired(CurrencyType atCurrencyType, const std::string& strTransactionContext, float fAmount,
                      const std::string& strItemId, const std::string& strItemType, int nLevel,
                      const std::string& strTransactionId, const EventData& eventData = {});
    void ItemSpent(CurrencyType atCurrencyType, const std::string& strTransactionContext, float fAmount,
                   const std::string& strItemId, const std::string& strItemType, int nLevel,
                   const std::string& strTransactionId, const EventData& eventData = {});
    // bRewarded and the network are passed on as given in the ad operations, and nothing ties an
    // offer to a later start, completion or skip except the placement id.
    void AdOffer(bool bRewarded, AdvertisingNetwork advertisingNetwork, const std::string& strPlacementId,
                 const EventData& eventData = {});
    void AdStart(bool bRewarded, AdvertisingNetwork advertisingNetwork, const std::string& strPlacementId,
                 const EventData& eventData = {});
    void AdComplete(bool bRewarded, AdvertisingNetwork advertisingNetwork, const std::string& strPlacementId,
                    const EventData& eventData = {});
    void AdSkip(bool bRewarded, AdvertisingNetwork advertisingNetwork, const std::string& strPlacementId,
                const EventData& eventData = {});
    void PostAdAction(bool bRewarded, AdvertisingNetwork advertisingNetwork,
                      const std::string& strPlacementId, const EventData& eventData = {});

    // Callers can test this first to avoid preparing arguments that Send would drop.
    bool IsEnabled() const { return bIsEnabled; }
    // Takes effect with the next event; nothing is sent by the change itself.
    void SetEnabled(bool enabled) { bIsEnabled = enabled; }

private:
    // Off unless authored data or SetEnabled turns it on, so a manager left at its defaults sends
    // nothing.
    bool bIsEnabled = false;

    // args is taken by value because the extra data is appended to it before it is passed on.
    void Send(const char* event, nlohmann::json args, const EventData& eventData);
};

} // namespace Korvel
