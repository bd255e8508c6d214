// AnalyticsGA: the game-analytics service. It initialises the service when created and again
// whenever the application comes back from a pause, and sends a progression event (start, fail,
// complete, named by the current level number) on the first touch of a game and on the level's
// failure and completion, each after its log line.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class AnalyticsGA : public engine::Component {
    TB_COMPONENT(AnalyticsGA)
    TB_SINGLETON(AnalyticsGA)
public:
    static void DescribeFields(engine::Fields<AnalyticsGA>&) {}

    void OnCreate() override;
    void OnActivate() override;
    // Subscribes to the level outcome hub when it did not exist yet at activation.
    void OnFirstFrame() override;

private:
    void Initialize();
    void SubscribeToLevel();
    void OnApplicationResumed();
    void OnFirstTouch();
    void OnLevelFailed();
    void OnLevelCompleted();
    void SendProgression(const char* status);
};

} // namespace Korvel
