#include "game/level/LevelSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Codecs.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/LevelManager.h"

namespace Korvel {

namespace {
constexpr float kPointSpacing = 10.0f;
constexpr int32_t kPointsPastLevel = 50;
// The finish stands this many points before the last one.
constexpr int32_t kFinishPointFromEnd = 52;
// Fixed sideways shift of lane 0, independent of the lane distance.
constexpr float kLaneShift = -2.0f;
} // namespace

void LevelSpawner::SpawnNewLevelFromSO() {
    LevelManager* manager = LevelManager::Instance();
    const int32_t level = manager && manager->datas ? manager->datas->nLevelNumber : 1;
    SpawnLevel(level, manager ? manager->trLevelEnvironmentHolder : nullptr);
}

void LevelSpawner::SpawnLevel(int32_t nLevelNumber, engine::Transform* holder) {
    CheckAndSetLevelDataNumber(nLevelNumber);
    if (currentDataLevelIndex < 0 || currentDataLevelIndex >= static_cast<int32_t>(levels.size())) return;
    LevelSpawnerData* layout = levels[static_cast<size_t>(currentDataLevelIndex)];
    if (!layout) return;
    CalculateTotalExtraSpace(*layout);
    SetSplinePoints(*layout);
    SetEndLevelObjectPos();
    SpawnNewHandDrawnLevel(*layout, holder);
    engine::Log::Write("Current data level " + std::to_string(currentDataLevelIndex));
}

void LevelSpawner::CheckAndSetLevelDataNumber(int32_t nLevelNumber) {
    currentDataLevelIndex = nLevelNumber - 1;
    const int32_t count = static_cast<int32_t>(levels.size());
    // Past the end of the list: a fresh draw among every layout but the first, on every call.
    if (currentDataLevelIndex >= count) currentDataLevelIndex = engine::Random::Range(1, count);
}

void LevelSpawner::CalculateTotalExtraSpace(LevelSpawnerData& layout) {
    layout.totalExtraSpace = 0.0f;
    for (const LevelChunk& chunk : layout.levelChunks)
        layout.totalExtraSpace += chunk.extraSpace;
}

void LevelSpawner::SetSplinePoints(const LevelSpawnerData& layout) {
    const float chunkCount = static_cast<float>(layout.levelChunks.size());
    const float span = startPosition.z + layout.totalExtraSpace + layout.walkLength * chunkCount;
    // A start far behind the level (a span below zero) still gets the points past the level.
    const int32_t n = std::max(0, static_cast<int32_t>(span / kPointSpacing + 4.0f));
    totalPointCount = n + kPointsPastLevel;
    points.assign(static_cast<size_t>(totalPointCount), engine::PathPoint{});
    for (int32_t i = 0; i < totalPointCount; ++i) {
        engine::PathPoint& p = points[static_cast<size_t>(i)];
        p.position = engine::Vec3(0.0f, 0.0f, kPointSpacing * static_cast<float>(i));
        p.color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
        p.normal = engine::kUp;
        p.size = 0.9f;
        p.tangent = engine::Vec3(0.0f);
        p.tangent2 = engine::Vec3(0.0f);
        p.type = engine::PathPointType::Smooth;
    }
    if (mainSpline) mainSpline->SetPoints(points, engine::PathSpace::World);
    engine::Log::Write("Current data level in spline " + std::to_string(currentDataLevelIndex));
}

void LevelSpawner::SetEndLevelObjectPos() {
    const int32_t index = totalPointCount - kFinishPointFromEnd;
    if (!endLevelParentObject || index < 0) return;
    endLevelParentObject->transform().SetPosition(points[static_cast<size_t>(index)].position);
}

void LevelSpawner::SpawnNewHandDrawnLevel(const LevelSpawnerData& layout, engine::Transform* holder) {
    float cursor = startPosition.z;
    float extraSum = 0.0f;
    for (size_t i = 0; i < layout.levelChunks.size(); ++i) {
        const LevelChunk& chunk = layout.levelChunks[i];
        if (endLevelParentObject) {
            const float zEnd = endLevelParentObject->transform().position().z;
            if (cursor >= zEnd - layout.walkLength + chunk.extraSpace) break;
        }
        const float z =
            startPosition.z + static_cast<float>(i) * layout.walkLength + (extraSum + chunk.extraSpace);
        for (size_t j = 0; j < chunk.obstacleChunks.size(); ++j) {
            engine::Object* templ = chunk.obstacleChunks[j];
            if (!templ) continue;
            const engine::Vec3 position(startPosition.x + kLaneShift +
                                            static_cast<float>(j) * layout.laneDistance,
                                        startPosition.y, z);
            engine::Object& copy = scene().CreateCopy(*templ, position, engine::IdentityQuat(), holder);
            spawnedObjects.push_back(&copy);
        }
        cursor += layout.walkLength + chunk.extraSpace;
        extraSum += chunk.extraSpace;
    }
}

TB_REGISTER_SINGLETON(LevelSpawner, 0)

void LevelSpawner::DescribeFields(engine::Fields<LevelSpawner>& f) {
    f.Field("endLevelParentObject", &LevelSpawner::endLevelParentObject);
    f.Field("mainSpline", &LevelSpawner::mainSpline);
    f.Field("levels", &LevelSpawner::levels);
    f.Field("startPosition", &LevelSpawner::startPosition, engine::Range{-10000, 10000});
    f.Field("totalPointCount", &LevelSpawner::totalPointCount);
    f.Field("currentDataLevelIndex", &LevelSpawner::currentDataLevelIndex);
}

} // namespace Korvel
