// LevelManager: owns the life of a level. On creation it adds the level outcome hub
// (LevelController) and the run record (LevelData) to its own object, so that their subscriptions
// come before every other subscriber of the same events, and exposes them as `controller` and
// `datas`; on its first frame it starts the first game at once.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/LevelController.h"
#include "game/core/LevelData.h"

namespace Korvel {

class LevelManager : public engine::Component {
    TB_COMPONENT(LevelManager)
    TB_SINGLETON(LevelManager)
public:
    LevelController* controller = nullptr;
    LevelData* datas = nullptr;

    static void DescribeFields(engine::Fields<LevelManager>&) {}

    void OnCreate() override;
    // INITIALIZED, then a game prepared and started in one call.
    void OnFirstFrame() override;
};

} // namespace Korvel
