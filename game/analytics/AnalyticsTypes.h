// The values the game passes to the standard analytics-events facility: screen names, advertising
// networks, share, store and currency kinds, and the optional extra event data.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/data/Fields.h"

namespace Korvel {

enum class ScreenName : int32_t { MainMenu = 1, Settings = 2, Lose = 4, Win = 5 };
enum class AdvertisingNetwork : int32_t {};
enum class AuthorizationNetwork : int32_t { Internal = 0, Facebook = 1, Google = 2, Apple = 3 };
enum class ShareType : int32_t { Invite = 0, Post = 1, Score = 2 };
enum class SocialNetwork : int32_t { None = 0, Facebook = 1, Twitter = 2, Instagram = 3 };
enum class StoreType : int32_t { Premium = 0, InGame = 1 };
enum class CurrencyType : int32_t { Soft = 0, Premium = 1 };

// The advertising network code the game reports with its ad offer.
inline constexpr AdvertisingNetwork kAdNetworkDoubleCoins = static_cast<AdvertisingNetwork>(78);

// Optional extra string-keyed values passed through unchanged.
using EventData = std::map<std::string, std::string>;

const char* ScreenNameText(ScreenName name);

} // namespace Korvel

template <> struct engine::EnumInfo<Korvel::ScreenName> {
    static constexpr std::pair<Korvel::ScreenName, const char*> values[] = {
        {Korvel::ScreenName::MainMenu, "MainMenu"},
        {Korvel::ScreenName::Settings, "Settings"},
        {Korvel::ScreenName::Lose, "Lose"},
        {Korvel::ScreenName::Win, "Win"},
    };
    static constexpr bool flags = false;
};
