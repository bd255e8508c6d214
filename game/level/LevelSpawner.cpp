/*
 * Turns a level number into a layout index, then into path points, a finish position and obstacle
 * copies. SpawnLevel fixes the order, since each step reads what an earlier one left: the extra
 * space sizes the path, the path's points place the finish, and the finish's position limits the
 * rows. Layouts come from the authored list or from campaign files, which are read on demand and
 * remembered by level number. A number without a layout of its own gets a random one.
 */
#include "game/level/LevelSpawner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Codecs.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "game/core/RunRecord.h"
#include "game/level/LevelScenery.h"

namespace Korvel {

namespace {
constexpr float kPointSpacing = 10.0f;
// Together with kFinishPointFromEnd this puts the finish at index n - 2, where n is the count
// SetSplinePoints derives from the level's length; the points after it carry the path on beyond
// the finish.
constexpr int32_t kPointsPastLevel = 50;
// The finish stands this many points before the last one.
constexpr int32_t kFinishPointFromEnd = 52;
// Fixed sideways shift of lane 0, independent of the lane distance.
constexpr float kLaneShift = -2.0f;
} // namespace

void LevelSpawner::SpawnNewLevelFromSO() {
    const RunRecord* record = RunRecord::Current();
    // Without a run record the first level is built.
    const int32_t level = record ? record->GetCurrentLevel() : 1;
    LevelScenery* scenery = LevelScenery::Current();
    SpawnLevel(level, scenery ? scenery->trLevelEnvironmentHolder : nullptr);
}

void LevelSpawner::SpawnLevel(int32_t nLevelNumber, engine::Transform* holder) {
    CheckAndSetLevelDataNumber(nLevelNumber);
    LevelSpawnerData* layout = LayoutAt(currentDataLevelIndex);
    // With no layout the previous path, finish position and objects stay untouched, though the
    // index has already changed.
    if (!layout) return;
    CalculateTotalExtraSpace(*layout);
    SetSplinePoints(*layout);
    SetEndLevelObjectPos();
    SpawnNewHandDrawnLevel(*layout, holder);
    engine::Log::Write("Current data level " + std::to_string(currentDataLevelIndex));
}

std::string LevelSpawner::CampaignLevelFile(int32_t nLevelNumber) {
    char name[64];
    std::snprintf(name, sizeof name, "assets/levels/campaign/level%03d.json", static_cast<int>(nLevelNumber));
    return name;
}

LevelSpawnerData* LevelSpawner::CampaignLayout(int32_t nLevelNumber) {
    // A remembered nullptr also counts as found, so an unreadable file is not tried again. A file
    // that is merely absent is not remembered, and the next call looks for it anew.
    if (auto it = campaignLayouts_.find(nLevelNumber); it != campaignLayouts_.end()) return it->second;
    if (engine::SceneManager::FindAssetFile(CampaignLevelFile(nLevelNumber)).empty()) return nullptr;
    std::string error;
    const size_t before = scene().assets().size();
    if (!engine::SceneManager::ReadAssetFile(CampaignLevelFile(nLevelNumber), scene(), error)) {
        campaignLayouts_[nLevelNumber] = nullptr; // reported once by the engine; not read again
        return nullptr;
    }
    LevelSpawnerData* layout = nullptr;
    // The scan starts at the asset count taken before the read, so only assets added by this file
    // are considered; the first layout among them wins.
    for (size_t i = before; i < scene().assets().size() && !layout; ++i)
        if (&scene().assets()[i]->assetType() == &LevelSpawnerData::StaticAssetType())
            layout = static_cast<LevelSpawnerData*>(scene().assets()[i].get());
    campaignLayouts_[nLevelNumber] = layout;
    return layout;
}

int32_t LevelSpawner::LayoutCount() {
    const int32_t authored = static_cast<int32_t>(levels.size());
    // Files only ever appear (a page fetches them), so the count grows from what is known.
    for (;;) {
        // With 15 authored layouts and none counted yet, the first number tried is 16. The count
        // resumes from campaignInRow_, so files already found are not looked up again.
        const int32_t level = authored + campaignInRow_ + 1;
        if (level > 999 || engine::SceneManager::FindAssetFile(CampaignLevelFile(level)).empty()) break;
        ++campaignInRow_;
    }
    return authored + campaignInRow_;
}

LevelSpawnerData* LevelSpawner::LayoutAt(int32_t index) {
    if (index < 0) return nullptr;
    if (index < static_cast<int32_t>(levels.size())) return levels[static_cast<size_t>(index)];
    // Indexes start at 0 and level numbers at 1, so index 15 is level 16.
    return CampaignLayout(index + 1);
}

void LevelSpawner::CheckAndSetLevelDataNumber(int32_t nLevelNumber) {
    currentDataLevelIndex = nLevelNumber - 1;
    const int32_t authored = static_cast<int32_t>(levels.size());
    // A campaign level whose file is here plays it, whether or not every earlier one is.
    if (currentDataLevelIndex >= authored && CampaignLayout(nLevelNumber)) return;
    const int32_t count = LayoutCount();
    // Past the end of the list: a fresh draw among every layout but the first, on every call.
    if (currentDataLevelIndex >= count || currentDataLevelIndex >= authored) {
        // The upper bound is exclusive: with 15 authored layouts and 3 campaign files the draw is
        // 1 to 17. From here on the index names the layout played, not the level number reached.
        currentDataLevelIndex = engine::Random::Range(1, count);
        // A campaign file that cannot be read: a draw among the authored ones instead.
        if (!LayoutAt(currentDataLevelIndex)) currentDataLevelIndex = engine::Random::Range(1, authored);
    }
}

void LevelSpawner::CalculateTotalExtraSpace(LevelSpawnerData& layout) {
    // The layout outlives the spawn, so without this reset a replay would add its gaps to the old
    // sum.
    layout.totalExtraSpace = 0.0f;
    for (const LevelChunk& chunk : layout.levelChunks)
        layout.totalExtraSpace += chunk.extraSpace;
}

void LevelSpawner::SetSplinePoints(const LevelSpawnerData& layout) {
    const float chunkCount = static_cast<float>(layout.levelChunks.size());
    const float span = startPosition.z + layout.totalExtraSpace + layout.walkLength * chunkCount;
    // A start far behind the level (a span below zero) still gets the points past the level.
    const int32_t n = std::max(0, static_cast<int32_t>(span / kPointSpacing + 4.0f));
    // Ten rows of 20 from z 0 without extra space span 200, so n is 24 and the path has 74 points,
    // the last at z 730.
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
    // The points are kept in the member even without a spline, because the finish is placed from
    // them.
    if (mainSpline) mainSpline->SetPoints(points, engine::PathSpace::World);
    engine::Log::Write("Current data level in spline " + std::to_string(currentDataLevelIndex));
}

void LevelSpawner::SetEndLevelObjectPos() {
    // For 74 points this is index 22, z 220, which is 20 past a span of 200.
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
            // Reads the finish's current position, so SetEndLevelObjectPos must have run. The
            // first row to meet this limit ends the loop, and the rows after it are not created
            // either.
            if (cursor >= zEnd - layout.walkLength + chunk.extraSpace) break;
        }
        // A row's own gap comes before it and also pushes back the later rows: walk length 20 with
        // gaps 0, 5, 0 gives z 0, 25 and 45 from a start at 0.
        const float z =
            startPosition.z + static_cast<float>(i) * layout.walkLength + (extraSum + chunk.extraSpace);
        for (size_t j = 0; j < chunk.obstacleChunks.size(); ++j) {
            engine::Object* templ = chunk.obstacleChunks[j];
            // The lane index still advances, so an empty entry does not move its neighbours.
            if (!templ) continue;
            // With a lane distance of 2, three lanes stand at -2, 0 and 2 around the start; with 3
            // they stand at -2, 1 and 4.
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
    // This and the index below are overwritten by spawning, so authored values only serve until
    // then.
    f.Field("totalPointCount", &LevelSpawner::totalPointCount);
    f.Field("currentDataLevelIndex", &LevelSpawner::currentDataLevelIndex);
}

} // namespace Korvel
