// LevelProgressReporter: feeds the level's progress event from the run. While the runner waits at
// the start it keeps that place as the start; once the runner runs, it reports the distance run
// towards the finish (0 at the start, the start-to-finish distance at the finish line) through
// the level controller, whenever that distance changes.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class LevelProgressReporter : public engine::Component {
    TB_COMPONENT(LevelProgressReporter)
public:
    engine::Object* finish = nullptr; // the finish line's object, moved to each level's end

    static void DescribeFields(engine::Fields<LevelProgressReporter>& f);

    void OnFrame() override;

private:
    float startZ_ = 0.0f;
    float reportedValue_ = -1.0f;
    float reportedMax_ = -1.0f;
};

} // namespace Korvel
