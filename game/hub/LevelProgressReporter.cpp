#include "game/hub/LevelProgressReporter.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelController.h"
#include "game/hub/LevelManager.h"
#include "game/player/PlayerController.h"

namespace Korvel {

namespace {
// Below this change (in path units) the bar would not move a pixel: no event.
constexpr float kReportStep = 0.01f;
} // namespace

TB_REGISTER_COMPONENT(LevelProgressReporter, 0)

void LevelProgressReporter::DescribeFields(engine::Fields<LevelProgressReporter>& f) {
    f.Field("finish", &LevelProgressReporter::finish);
}

void LevelProgressReporter::OnFrame() {
    const GameMotor* motor = GameMotor::Instance();
    const PlayerController* player = PlayerController::Instance();
    const LevelManager* manager = LevelManager::Instance();
    if (!motor || !player || !finish || !manager || !manager->controller) return;
    const float runnerZ = player->object().transform().position().z;
    // Until the first touch sets the runner going, where it stands is the start of this level.
    if (!player->bIsEnabled) startZ_ = runnerZ;
    if (!motor->IsPlaying()) return;
    const float max = finish->transform().position().z - startZ_;
    if (!(max > 0.0f)) return;
    const float value = std::clamp(runnerZ - startZ_, 0.0f, max);
    if (std::abs(value - reportedValue_) < kReportStep && max == reportedMax_) return;
    reportedValue_ = value;
    reportedMax_ = max;
    manager->controller->ChangeLevelProgressValue(0.0f, max, value);
}

} // namespace Korvel
