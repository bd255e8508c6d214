/*
 * Turns a screen name into text by table lookup, giving "Unknown" when nothing matches.
 */
#include "game/analytics/AnalyticsTypes.h"

namespace Korvel {

const char* ScreenNameText(ScreenName name) {
    for (const auto& [value, text] : engine::EnumInfo<ScreenName>::values)
        if (value == name) return text;
    return "Unknown";
}

} // namespace Korvel
