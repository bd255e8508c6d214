/*
 * Each accessor hands out one event object kept as a local static, so the code that raises a
 * moment and the code that listens to it meet at the same instance, with no scene object owning
 * it. The event is built on the first call, whichever side makes it, so neither side has to start
 * first.
 */
#include "game/cues/FeedbackEvents.h"

namespace Korvel {

EventOf<FeedbackEvents::OnBladeThrownDelegate>& FeedbackEvents::OnBladeThrown() {
    static EventOf<OnBladeThrownDelegate> event;
    return event;
}

EventOf<FeedbackEvents::OnBladeReturnedDelegate>& FeedbackEvents::OnBladeReturned() {
    static EventOf<OnBladeReturnedDelegate> event;
    return event;
}

EventOf<FeedbackEvents::OnEnemyHitDelegate>& FeedbackEvents::OnEnemyHit() {
    static EventOf<OnEnemyHitDelegate> event;
    return event;
}

EventOf<FeedbackEvents::OnDiamondPickedDelegate>& FeedbackEvents::OnDiamondPicked() {
    static EventOf<OnDiamondPickedDelegate> event;
    return event;
}

EventOf<FeedbackEvents::OnGatePassedDelegate>& FeedbackEvents::OnGatePassed() {
    static EventOf<OnGatePassedDelegate> event;
    return event;
}

EventOf<FeedbackEvents::OnRunnerKilledDelegate>& FeedbackEvents::OnRunnerKilled() {
    static EventOf<OnRunnerKilledDelegate> event;
    return event;
}

} // namespace Korvel
