// LevelManager: owns the life of a level. On creation it adds the level outcome hub
// (LevelController) and the run record (LevelData) to its own object, so that their subscriptions
// come before every other subscriber of the same events, and exposes them as `controller` and
// `datas`; on its first frame it starts the first game at once. On every prepared game it clears
// the previous level, picks a colour theme, paints the shared materials and the fog, and has the
// spawner build the next level; when the hub reports the outcome it finishes the game and plays the
// feedback (vibration, camera shake) and reports analytics. The holder, the chosen theme and
// OnThemeSet are its face, LevelScenery (game/level), which the level's own pieces reach.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/fx/Material.h"
#include "engine/scene/Component.h"
#include "game/hub/LevelController.h"
#include "game/hub/LevelData.h"
#include "game/level/LevelScenery.h"
#include "game/level/LevelTheme.h"

namespace Korvel {

class LevelManager : public engine::Component, public LevelScenery {
    TB_COMPONENT(LevelManager)
    TB_SINGLETON(LevelManager)
public:
    LevelController* controller = nullptr;
    LevelData* datas = nullptr;

    engine::Transform* trLevelPlatformHolder = nullptr;
    engine::Transform* trLevelDestructiblesHolder = nullptr;
    std::vector<LevelTheme> aLevelThemes;
    std::vector<engine::Material*> amatGroundMaterials;
    engine::Material* skyboxMaterial = nullptr;
    engine::Material* obstacleWithSameColorInAllSceneMaterial = nullptr;

    static void DescribeFields(engine::Fields<LevelManager>& f);

    void OnCreate() override;
    void OnActivate() override;
    // INITIALIZED, then a game prepared and started in one call.
    void OnFirstFrame() override;

    // The level number of the level being built.
    int32_t CurrentBuildLevel() const { return level; }

private:
    void OnPrepareNewGame(bool bIsRematch);
    void OnFinishGame(bool bWin);
    void OnLevelFailed();
    void OnLevelCompleted();
    void OnLevelDraw();

    // Destroys the direct children of the level's holders (deferred to the end of the frame).
    void ClearLevel();
    // Picks a theme, paints the shared materials and the fog, raises OnThemeSet.
    void ChooseAndApplyTheme();
    engine::Sequence PlayFailAnimation();
    engine::Sequence PlayWinAnimation();

    static constexpr const char* strMainColor = "_Color";
    static constexpr const char* strSkyboxTintColor = "_TintColor";

    // The level number of the level being built.
    int32_t level = 0;
};

} // namespace Korvel
