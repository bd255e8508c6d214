/*
 * Builds a level whenever a game is prepared and turns the level's outcome into the end of the
 * game. Preparing takes the level number from the run record, empties the old level, applies a
 * random theme and then calls the spawner. Later the hub's failed, completed or drawn event
 * arrives here, and its handler calls GameMotor::FinishGame, whose own event comes back to this
 * class for the score update and analytics. OnCreate has to add the hub and the record first,
 * because OnActivate subscribes to the hub and the outcome handlers use both.
 */
#include "game/hub/LevelManager.h"

#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/fx/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/IListExtensions.h"
#include "game/cues/HapticsHelper.h"
#include "game/hub/GameMotor.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PoolingManager.h"
#include "game/player/CameraController.h"

namespace Korvel {

LevelScenery* LevelScenery::Current() {
    return LevelManager::Instance();
}

namespace {
// The palette's entry at index as a colour; nothing when the palette has no such entry (an empty
// palette, or a one-colour sky on level 1), so the colour it would have set stays as it was.
std::optional<engine::Color> Pick(const std::vector<engine::Color32>& palette, int32_t index) {
    // Valid indexes run from 0 to the size minus one: with three colours, 2 is accepted and 3
    // gives nothing. The sign is tested before the cast to an unsigned type.
    if (index < 0 || static_cast<size_t>(index) >= palette.size()) return std::nullopt;
    return palette[static_cast<size_t>(index)].ToColor();
}
} // namespace

void LevelManager::OnCreate() {
    // The hub and the record are added first so that their subscriptions to the game's events
    // come before this manager's and everybody else's.
    controller = object().AddComponent<LevelController>();
    datas = object().AddComponent<LevelData>();
}

void LevelManager::OnActivate() {
    if (GameMotor* motor = GameMotor::Instance()) {
        Subscribe<&LevelManager::OnPrepareNewGame>(motor->OnPrepareNewGame);
        // The run record subscribed to this event earlier, so when the handler here runs, the
        // statistics are written and a won level has already moved the number on.
        Subscribe<&LevelManager::OnFinishGame>(motor->OnFinishGame);
    }
    if (controller) {
        Subscribe<&LevelManager::OnLevelFailed>(controller->OnLevelFailed);
        Subscribe<&LevelManager::OnLevelCompleted>(controller->OnLevelCompleted);
        Subscribe<&LevelManager::OnLevelDraw>(controller->OnLevelDraw);
    }
}

void LevelManager::OnFirstFrame() {
    GameMotor* motor = GameMotor::Instance();
    if (!motor) return;
    motor->SetState(GameState::INITIALIZED);
    // The prepare and start events go out inside this call, so whatever takes part in building the
    // first level must have subscribed before this frame.
    motor->StartGameInstantly(false);
}

// ------------------------------------------------------------------ building a level

void LevelManager::OnPrepareNewGame(bool) {
    // The record has already handled this event, so this is the number of the new game. Without a
    // record the level is 0.
    level = datas ? datas->nLevelNumber : 0;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", engine::Time::realtimeSinceStartup());
    engine::Log::Write(std::string(seconds) +
                       " <color='white'>Current Level</color>: " + std::to_string(level));

    // Pooled objects are released first, since ClearLevel destroys whatever is still a child of a
    // holder.
    if (PoolingManager* pool = PoolingManager::Instance()) pool->ReleaseAllPooledObjects();
    ClearLevel();
    // The theme comes before the spawner, so pieces can read this level's chosenlevelTheme and
    // collectibleColorIndexes while they are being built.
    ChooseAndApplyTheme();
    if (LevelSpawner* spawner = LevelSpawner::Instance()) spawner->SpawnNewLevelFromSO();
}

void LevelManager::ClearLevel() {
    for (engine::Transform* holder :
         {trLevelEnvironmentHolder, trLevelDestructiblesHolder, trLevelPlatformHolder}) {
        if (!holder) continue;
        // Destruction is deferred, so the child list does not change during this walk. The old
        // pieces are also still present while the spawner adds the new ones.
        for (engine::Transform* child : holder->children())
            scene().Destroy(child->object());
    }
}

void LevelManager::ChooseAndApplyTheme() {
    // Without themes the materials, the fog and the previous choice stay as they were, and
    // OnThemeSet is not raised.
    if (aLevelThemes.empty()) return;
    // The result is used as an index, so the upper bound counts as exclusive: three themes give 0,
    // 1 or 2.
    const int32_t i = engine::Random::Range(0, static_cast<int32_t>(aLevelThemes.size()));
    const LevelTheme& drawn = aLevelThemes[static_cast<size_t>(i)];
    // A drawn theme that is empty is replaced by the first one in the list.
    chosenlevelTheme = drawn.IsEmpty() ? aLevelThemes.front() : drawn;

    collectibleColorIndexes = IListExtensions::FillStartingFromtoCount(
        0, static_cast<int32_t>(chosenlevelTheme.acolCollectibleMainColors.size()));
    // Shuffling indexes changes the order in which colours are handed out for this level and
    // leaves the theme's palette untouched.
    IListExtensions::Shuffle(collectibleColorIndexes);

    // Level 1 always shows the second sky colour; the draw is made all the same.
    int32_t s = engine::Random::Range(0, static_cast<int32_t>(chosenlevelTheme.acolSkyboxColors.size()));
    if (level == 1) s = 1;
    const std::optional<engine::Color> sky = Pick(chosenlevelTheme.acolSkyboxColors, s);

    const int32_t g =
        engine::Random::Range(0, static_cast<int32_t>(chosenlevelTheme.acolGroundColors.size()));
    // One draw serves all the ground materials, so they share a colour within a level.
    if (const std::optional<engine::Color> ground = Pick(chosenlevelTheme.acolGroundColors, g))
        for (engine::Material* material : amatGroundMaterials)
            if (material) material->SetColor(strMainColor, *ground);

    const int32_t o =
        engine::Random::Range(0, static_cast<int32_t>(chosenlevelTheme.acolObstacleColors.size()));
    const std::optional<engine::Color> obstacle = Pick(chosenlevelTheme.acolObstacleColors, o);
    if (obstacleWithSameColorInAllSceneMaterial && obstacle)
        obstacleWithSameColorInAllSceneMaterial->SetColor(strMainColor, *obstacle);

    // Sky and fog get the same colour, so distant objects fade into the sky. The fog is set even
    // when there is no skybox material.
    if (sky) {
        if (skyboxMaterial) skyboxMaterial->SetColor(strSkyboxTintColor, *sky);
        engine::RenderSettings::Of(scene()).fogColor = *sky;
    }

    // Raised once the materials and fog are painted, but before the spawner has built the new
    // level.
    OnThemeSet.Raise();
}

// ------------------------------------------------------------------ the end of a level

void LevelManager::OnLevelFailed() {
    // A failed run loses its score. It is cleared before the update event, so a listener reading
    // it back gets 0.
    datas->nScore = 0;
    controller->UpdateScoreValue();
    HapticsHelper::LevelFail();
    StartSequence(PlayFailAnimation());
    if (GameMotor* motor = GameMotor::Instance()) motor->FinishGame(false);
    // A loss does not advance the record, so this is still the number of the failed level.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LevelFail(datas->nLevelNumber);
}

void LevelManager::OnLevelCompleted() {
    controller->UpdateScoreValue();
    HapticsHelper::LevelSuccess();
    // The earnings are added before FinishGame, so handlers of the finish event come after the
    // inventory has been updated.
    datas->SaveEarningsOfCurrentInstance();
    StartSequence(PlayWinAnimation());
    if (GameMotor* motor = GameMotor::Instance()) motor->FinishGame(true);
    // The run record has advanced the level inside FinishGame: this reports the next level's number.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LevelComplete(datas->nLevelNumber);
}

void LevelManager::OnLevelDraw() {
    // FinishGame knows only win or loss, and a draw is passed as a win: the run record stores the
    // level and moves on to the next.
    if (GameMotor* motor = GameMotor::Instance()) motor->FinishGame(true);
}

void LevelManager::OnFinishGame(bool bWin) {
    // A draw sends no score update of its own, and FinishGame can also be called without an
    // outcome from the hub, so the update is raised here for every finish.
    controller->UpdateScoreValue();
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    if (!analytics) return;
    // The offer is reported only when the run has coins to double.
    if (datas->nCoins > 0) analytics->AdOffer(true, kAdNetworkDoubleCoins, "OfferDoubleCoins");
    analytics->ScreenVisit(bWin ? ScreenName::Win : ScreenName::Lose);
}

engine::Sequence LevelManager::PlayFailAnimation() {
    if (CameraController* camera = CameraController::Instance())
        camera->ShakeCamera(0.0f, 0.5f, 3.0f, 100, 100.0f, true);
    co_await engine::NextFrame();
}

engine::Sequence LevelManager::PlayWinAnimation() {
    // The win has no effect to play, but the co_await is what makes this function a coroutine,
    // which lets it produce a Sequence without a return statement.
    co_await engine::NextFrame();
}

TB_REGISTER_SINGLETON(LevelManager, 0)

void LevelManager::DescribeFields(engine::Fields<LevelManager>& f) {
    f.Field("trLevelEnvironmentHolder", &LevelManager::trLevelEnvironmentHolder);
    f.Field("trLevelPlatformHolder", &LevelManager::trLevelPlatformHolder);
    f.Field("trLevelDestructiblesHolder", &LevelManager::trLevelDestructiblesHolder);
    f.Field("aLevelThemes", &LevelManager::aLevelThemes);
    f.Field("chosenlevelTheme", &LevelManager::chosenlevelTheme);
    f.Field("collectibleColorIndexes", &LevelManager::collectibleColorIndexes);
    f.Field("amatGroundMaterials", &LevelManager::amatGroundMaterials);
    f.Field("skyboxMaterial", &LevelManager::skyboxMaterial);
    f.Field("obstacleWithSameColorInAllSceneMaterial",
            &LevelManager::obstacleWithSameColorInAllSceneMaterial);
}

} // namespace Korvel
