// Ties an event to its handler type: a handler type is written as the function signature its
// handlers have (`using OnStateChangeDelegate = void(GameState gsOld, GameState gsNew);`) and the
// event is declared from it (`EventOf<OnStateChangeDelegate> OnStateChange;`), so the two can never
// drift apart.
#pragma once

#include "engine/core/Event.h"

namespace Korvel {

template <class Signature> struct EventOfSignature;

template <class R, class... Args> struct EventOfSignature<R(Args...)> {
    using type = engine::BasicEvent<R, Args...>;
};

template <class Signature> using EventOf = typename EventOfSignature<Signature>::type;

} // namespace Korvel
