/*
 * Builds analytics events as a name plus a positional JSON array and hands them to the standard
 * sink. Each public operation converts its arguments, through the small helpers at the top where
 * needed, and passes them to Send, which applies the enabled switch and appends extra data.
 * Because arguments carry no keys, their order is part of what a receiver relies on. No state is
 * kept between events, so their sequence is up to the callers.
 */
#include "game/analytics/AnalyticsManager.h"

#include "engine/analytics/Analytics.h"
#include "engine/data/Codecs.h"

namespace Korvel {
namespace {

using Json = nlohmann::json;

// The literals are what gets sent, so renaming an enumerator leaves the event text unchanged. A
// value outside the listed cases falls through to "Unknown". Leaving out a default label lets
// compilers with switch warnings point out an enumerator added later.
const char* Text(AuthorizationNetwork network) {
    switch (network) {
    case AuthorizationNetwork::Internal:
        return "Internal";
    case AuthorizationNetwork::Facebook:
        return "Facebook";
    case AuthorizationNetwork::Google:
        return "Google";
    case AuthorizationNetwork::Apple:
        return "Apple";
    }
    return "Unknown";
}

const char* Text(ShareType type) {
    switch (type) {
    case ShareType::Invite:
        return "Invite";
    case ShareType::Post:
        return "Post";
    case ShareType::Score:
        return "Score";
    }
    return "Unknown";
}

// None has a text of its own, so a share without a network can be told from an unrecognised value,
// which gives "Unknown".
const char* Text(SocialNetwork network) {
    switch (network) {
    case SocialNetwork::None:
        return "None";
    case SocialNetwork::Facebook:
        return "Facebook";
    case SocialNetwork::Twitter:
        return "Twitter";
    case SocialNetwork::Instagram:
        return "Instagram";
    }
    return "Unknown";
}

const char* Text(StoreType type) {
    switch (type) {
    case StoreType::Premium:
        return "Premium";
    case StoreType::InGame:
        return "InGame";
    }
    return "Unknown";
}

// Premium gives the same text here as for StoreType; the parameter type picks the overload, and
// the event name and position tell the two apart for a receiver.
const char* Text(CurrencyType type) {
    switch (type) {
    case CurrencyType::Soft:
        return "Soft";
    case CurrencyType::Premium:
        return "Premium";
    }
    return "Unknown";
}

// Advertising networks go out as numbers, unlike the enums above. Reordering or renumbering the
// enumerators would therefore change the data sent.
int Code(AdvertisingNetwork network) {
    return static_cast<int>(network);
}

// Level 12 becomes "12", while indexes and steps stay JSON numbers. There is no range check: -1
// becomes "-1".
std::string Level(int nLevel) {
    return std::to_string(nLevel);
}

} // namespace

// The arguments go out in the operation's order; extra event data, when given, follows them.
void AnalyticsManager::Send(const char* event, Json args, const EventData& eventData) {
    // Events raised while the switch is off are dropped, not queued, so turning it on later does
    // not bring them back.
    if (!bIsEnabled) return;
    // The extra data is added as one last element, so the fixed arguments keep their positions.
    // Empty data adds nothing, and the array is then shorter by one.
    if (!eventData.empty()) args.push_back(Json(eventData));
    engine::Analytics::Send(engine::Analytics::kStandard, event, args);
}

void AnalyticsManager::ScreenVisit(ScreenName screenName, const EventData& eventData) {
    Send("screen_visit", Json::array({ScreenNameText(screenName)}), eventData);
}

void AnalyticsManager::CutsceneStart(const std::string& strName, const EventData& eventData) {
    Send("cutscene_start", Json::array({strName}), eventData);
}

void AnalyticsManager::CutsceneSkip(const std::string& strName, const EventData& eventData) {
    Send("cutscene_skip", Json::array({strName}), eventData);
}

// Json::array() makes an empty array, where a default Json would be null; the sink thus gets []
// when there is no extra data.
void AnalyticsManager::GameStart(const EventData& eventData) {
    Send("game_start", Json::array(), eventData);
}

// The index stays a number and comes first: GameOver(2, "Arena") sends [2, "Arena"].
void AnalyticsManager::GameOver(int nIndex, const std::string& strName, const EventData& eventData) {
    Send("game_over", Json::array({nIndex, strName}), eventData);
}

// The level operations share one layout, a single string: LevelStart(5) sends ["5"]. The outcome
// is told by the event name alone.
void AnalyticsManager::LevelStart(int nLevel, const EventData& eventData) {
    Send("level_start", Json::array({Level(nLevel)}), eventData);
}

void AnalyticsManager::LevelComplete(int nLevel, const EventData& eventData) {
    Send("level_complete", Json::array({Level(nLevel)}), eventData);
}

void AnalyticsManager::LevelUp(int nLevel, const EventData& eventData) {
    Send("level_up", Json::array({Level(nLevel)}), eventData);
}

void AnalyticsManager::LevelFail(int nLevel, const EventData& eventData) {
    Send("level_fail", Json::array({Level(nLevel)}), eventData);
}

void AnalyticsManager::LevelSkip(int nLevel, const EventData& eventData) {
    Send("level_skip", Json::array({Level(nLevel)}), eventData);
}

void AnalyticsManager::LevelQuit(int nLevel, const EventData& eventData) {
    Send("level_quit", Json::array({Level(nLevel)}), eventData);
}

void AnalyticsManager::FirstInteraction(const std::string& strActionId, const EventData& eventData) {
    Send("first_interaction", Json::array({strActionId}), eventData);
}

void AnalyticsManager::TutorialStart(const std::string& strTutorialId, const EventData& eventData) {
    Send("tutorial_start", Json::array({strTutorialId}), eventData);
}

void AnalyticsManager::TutorialComplete(const std::string& strTutorialId, const EventData& eventData) {
    Send("tutorial_complete", Json::array({strTutorialId}), eventData);
}

// The leading int selects this overload, which reports one step and does not send
// tutorial_complete. TutorialComplete(3, "intro") sends [3, "intro"].
void AnalyticsManager::TutorialComplete(int nStepIndex, const std::string& strTutorialId,
                                        const EventData& eventData) {
    Send("tutorial_step", Json::array({nStepIndex, strTutorialId}), eventData);
}

void AnalyticsManager::TutorialSkip(const std::string& strTutorialId, const EventData& eventData) {
    Send("tutorial_skip", Json::array({strTutorialId}), eventData);
}

void AnalyticsManager::PushNotificationEnable(const EventData& eventData) {
    Send("push_notification_enable", Json::array(), eventData);
}

// Passing a message id changes the event sent, not just its arguments: the overload without one
// sends push_notification_enable.
void AnalyticsManager::PushNotificationEnable(const std::string& strMessageId, const EventData& eventData) {
    Send("push_notification_click", Json::array({strMessageId}), eventData);
}

void AnalyticsManager::ChatMessageSent(const EventData& eventData) {
    Send("chat_message_sent", Json::array(), eventData);
}

void AnalyticsManager::AchievementUnlocked(const std::string& strAchievementId, const EventData& eventData) {
    Send("achievement_unlocked", Json::array({strAchievementId}), eventData);
}

void AnalyticsManager::AchievementStep(int nStepIndex, const std::string& strAchievementId,
                                       const EventData& eventData) {
    Send("achievement_step", Json::array({nStepIndex, strAchievementId}), eventData);
}

// An AuthorizationNetwork argument selects a sign-up, so no achievement event goes out from this
// overload despite its name.
void AnalyticsManager::AchievementUnlocked(AuthorizationNetwork authorizationNetwork,
                                           const EventData& eventData) {
    Send("user_signup", Json::array({Text(authorizationNetwork)}), eventData);
}

// The layout is share type, network, sender, recipient, the same as for social_share_accept. Both
// ids are plain strings, so the compiler won't notice if they are swapped.
void AnalyticsManager::AchievementUnlocked(ShareType shareType, SocialNetwork socialNetwork,
                                           const std::string& strSenderId, const std::string& strRecepientId,
                                           const EventData& eventData) {
    Send("social_share", Json::array({Text(shareType), Text(socialNetwork), strSenderId, strRecepientId}),
         eventData);
}

void AnalyticsManager::SocialShareAccept(ShareType shareType, SocialNetwork socialNetwork,
                                         const std::string& strSenderId, const std::string& strRecepientId,
                                         const EventData& eventData) {
    Send("social_share_accept",
         Json::array({Text(shareType), Text(socialNetwork), strSenderId, strRecepientId}), eventData);
}

void AnalyticsManager::StoreOpened(StoreType storeType, const EventData& eventData) {
    Send("store_opened", Json::array({Text(storeType)}), eventData);
}

void AnalyticsManager::StoreItemClick(StoreType storeType, const std::string& strItemId,
                                      const std::string& strItemName, const EventData& eventData) {
    Send("store_item_click", Json::array({Text(storeType), strItemId, strItemName}), eventData);
}

// The price goes out as a bare number with no currency code. The JSON library widens the float to
// double by default, so 0.99f is stored as about 0.9900000095.
void AnalyticsManager::IAPTransaction(const std::string& strTransactionContext, float fPrice,
                                      const std::string& strItemId, const std::string& strItemType,
                                      int nLevel, const std::string& strTransactionId,
                                      const EventData& eventData) {
    Send(
        "iap_transaction",
        Json::array({strTransactionContext, fPrice, strItemId, strItemType, Level(nLevel), strTransactionId}),
        eventData);
}

// The currency type leads; the rest follows the order of iap_transaction, with the amount in the
// price's place. That moves the level from fifth to sixth position.
void AnalyticsManager::ItemAcquired(CurrencyType atCurrencyType, const std::string& strTransactionContext,
                                    float fAmount, const std::string& strItemId,
                                    const std::string& strItemType, int nLevel,
                                    const std::string& strTransactionId, const EventData& eventData) {
    Send("item_acquired",
         Json::array({Text(atCurrencyType), strTransactionContext, fAmount, strItemId, strItemType,
                      Level(nLevel), strTransactionId}),
         eventData);
}

// The layout matches item_acquired, so the event name alone marks the direction. The amount is
// passed on with whatever sign the caller gave it.
void AnalyticsManager::ItemSpent(CurrencyType atCurrencyType, const std::string& strTransactionContext,
                                 float fAmount, const std::string& strItemId, const std::string& strItemType,
                                 int nLevel, const std::string& strTransactionId,
                                 const EventData& eventData) {
    Send("item_spent",
         Json::array({Text(atCurrencyType), strTransactionContext, fAmount, strItemId, strItemType,
                      Level(nLevel), strTransactionId}),
         eventData);
}

// The five ad operations share this layout: a JSON boolean, the network's number and the placement
// id. A change to one should be made to the others if receivers are to read them alike.
void AnalyticsManager::AdOffer(bool bRewarded, AdvertisingNetwork advertisingNetwork,
                               const std::string& strPlacementId, const EventData& eventData) {
    Send("ad_offer", Json::array({bRewarded, Code(advertisingNetwork), strPlacementId}), eventData);
}

void AnalyticsManager::AdStart(bool bRewarded, AdvertisingNetwork advertisingNetwork,
                               const std::string& strPlacementId, const EventData& eventData) {
    Send("ad_start", Json::array({bRewarded, Code(advertisingNetwork), strPlacementId}), eventData);
}

void AnalyticsManager::AdComplete(bool bRewarded, AdvertisingNetwork advertisingNetwork,
                                  const std::string& strPlacementId, const EventData& eventData) {
    Send("ad_complete", Json::array({bRewarded, Code(advertisingNetwork), strPlacementId}), eventData);
}

void AnalyticsManager::AdSkip(bool bRewarded, AdvertisingNetwork advertisingNetwork,
                              const std::string& strPlacementId, const EventData& eventData) {
    Send("ad_skip", Json::array({bRewarded, Code(advertisingNetwork), strPlacementId}), eventData);
}

void AnalyticsManager::PostAdAction(bool bRewarded, AdvertisingNetwork advertisingNetwork,
                                    const std::string& strPlacementId, const EventData& eventData) {
    Send("post_ad_action", Json::array({bRewarded, Code(advertisingNetwork), strPlacementId}), eventData);
}

TB_REGISTER_SINGLETON(AnalyticsManager, 0)

void AnalyticsManager::DescribeFields(engine::Fields<AnalyticsManager>& f) {
    // The string is the key that ties authored data to the switch, so it has to change together
    // with that data.
    f.Field("bIsEnabled", &AnalyticsManager::bIsEnabled);
}

} // namespace Korvel
