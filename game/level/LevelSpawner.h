// LevelSpawner: turns the layout of the current level number into a level. It picks the layout,
// rebuilds the straight path the runner follows so that it is long enough, moves the finish group
// to its place near the end of that path, and creates the chunks' obstacles in their lanes under
// the level's environment holder. Driven once per new game by LevelManager.
// The authored layouts are the `levels` list; the campaign's later levels each have a file of their
// own (CampaignLevelFile), read into the scene the first time a game needs it. They count as
// entries of the list after the authored ones as far as they follow each other without a gap, so
// a missing file (a web page that has not fetched it yet) is met by the rule for levels past the
// end of the list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/path/PathPoint.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSpawnerData.h"

namespace Korvel {

class LevelSpawner : public engine::Component {
    TB_COMPONENT(LevelSpawner)
    TB_SINGLETON(LevelSpawner)
public:
    engine::Object* endLevelParentObject = nullptr;
    engine::PathSpline* mainSpline = nullptr;
    std::vector<LevelSpawnerData*> levels;
    engine::Vec3 startPosition{0.0f};
    // Every object the spawner has created, in creation order (destroyed with the level elsewhere).
    std::vector<engine::Object*> spawnedObjects;
    std::vector<engine::PathPoint> points;
    int32_t totalPointCount = 0;
    int32_t currentDataLevelIndex = 0;

    static void DescribeFields(engine::Fields<LevelSpawner>& f);

    // Builds the level of the run record's current level number under LevelManager's environment
    // holder.
    void SpawnNewLevelFromSO();
    // The same for a given level number and holder (the holder may be absent: objects stay at the root).
    void SpawnLevel(int32_t nLevelNumber, engine::Transform* holder);

    // "assets/levels/campaign/level016.json": the file of a level past the authored ones.
    static std::string CampaignLevelFile(int32_t nLevelNumber);
    // Authored layouts and the campaign files that follow them without a gap.
    int32_t LayoutCount();

private:
    // The layout at an index of the list (authored, then campaign files); nullptr when unreadable.
    LevelSpawnerData* LayoutAt(int32_t index);
    LevelSpawnerData* CampaignLayout(int32_t nLevelNumber);
    void CheckAndSetLevelDataNumber(int32_t nLevelNumber);
    void CalculateTotalExtraSpace(LevelSpawnerData& layout);
    void SetSplinePoints(const LevelSpawnerData& layout);
    void SetEndLevelObjectPos();
    void SpawnNewHandDrawnLevel(const LevelSpawnerData& layout, engine::Transform* holder);

    std::map<int32_t, LevelSpawnerData*> campaignLayouts_; // by level number, once read
    int32_t campaignInRow_ = 0; // campaign files known to follow the authored list without a gap
};

} // namespace Korvel
