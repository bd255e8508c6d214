/*
 * Passes a screen visit to analytics, or drops it when no AnalyticsManager exists.
 */
#include "game/ui/ScreenVisit.h"

#include "game/analytics/AnalyticsManager.h"

namespace Korvel {

void ReportScreenVisit(ScreenName screenName) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->ScreenVisit(screenName);
}

} // namespace Korvel
