// Reports that a view was shown to the standard analytics facility under its screen name; nothing
// happens when the scene has no analytics manager.
#pragma once

#include "game/analytics/AnalyticsTypes.h"

namespace Korvel {

void ReportScreenVisit(ScreenName screenName);

} // namespace Korvel
