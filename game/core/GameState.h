// The game states of the one game-state machine (GameMotor) and their names as text: the names are
// what the state machine writes into the debug log and what authored data and dumps use.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/data/Fields.h"

namespace Korvel {

enum class GameState : int32_t {
    NONE = 0,
    INITIALIZING = 1,
    INITIALIZED = 2,
    PREPARING_NEW_GAME = 3,
    PLAYING = 4,
    PLAYING_TUTORIAL = 5,
    PAUSED = 6,
    FINISHED_WAITING_USER_ACTION = 7,
    FINISHED = 8,
    RESUMING = 9,
    REVIVEING = 10,
    READY_TO_RUN = 11,
    STARTING_TO_RUN = 12,
};

// "PLAYING" for GameState::PLAYING; the decimal value for a number outside the enumeration.
const char* GameStateName(GameState state);

} // namespace Korvel

template <> struct engine::EnumInfo<Korvel::GameState> {
    static constexpr std::pair<Korvel::GameState, const char*> values[] = {
        {Korvel::GameState::NONE, "NONE"},
        {Korvel::GameState::INITIALIZING, "INITIALIZING"},
        {Korvel::GameState::INITIALIZED, "INITIALIZED"},
        {Korvel::GameState::PREPARING_NEW_GAME, "PREPARING_NEW_GAME"},
        {Korvel::GameState::PLAYING, "PLAYING"},
        {Korvel::GameState::PLAYING_TUTORIAL, "PLAYING_TUTORIAL"},
        {Korvel::GameState::PAUSED, "PAUSED"},
        {Korvel::GameState::FINISHED_WAITING_USER_ACTION, "FINISHED_WAITING_USER_ACTION"},
        {Korvel::GameState::FINISHED, "FINISHED"},
        {Korvel::GameState::RESUMING, "RESUMING"},
        {Korvel::GameState::REVIVEING, "REVIVEING"},
        {Korvel::GameState::READY_TO_RUN, "READY_TO_RUN"},
        {Korvel::GameState::STARTING_TO_RUN, "STARTING_TO_RUN"},
    };
    static constexpr bool flags = false;
};
