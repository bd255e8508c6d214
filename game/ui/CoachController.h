// CoachController: the coach of the first level, on top of the tutorial overlay. Until level 1 has
// been won once (the stored tutorial-played counter), it watches the run and steps in at the two
// moments a new player loses: an enemy in the runner's lane comes within the throw's reach while
// the blade is in hand and the finger is up (game time slows and a hand shows a tap, until the
// finger goes down), and the finger has held full power for a while with an enemy in reach (time
// slows and it says RELEASE, until the release). Time slows, never stops, and runs again at once.
//
// Outside those moments it changes nothing: it draws no random number, moves nothing and leaves the
// time scale alone, so level 1 plays frame for frame as without it. The time scale itself is set by
// PauseMenuController's rule, which asks IsSlowing().
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/GameState.h"

namespace Korvel {

class EnemyController;
class PlayerController;

class CoachController : public engine::Component {
    TB_COMPONENT(CoachController)
public:
    enum class Prompt { None, Tap, Release };

    // Shown while the coach asks for a tap / for the release; hidden otherwise.
    engine::Object* tapPrompt = nullptr;
    engine::Object* releasePrompt = nullptr;
    // Game time during a prompt: a small fraction of normal, never 0.
    float slowTimeScale = 0.15f;
    // An enemy this far to either side of the runner (world units) stands in its lane.
    float laneHalfWidth = 1.0f;
    // Seconds of game time at full power before the release prompt.
    float fullPowerSeconds = 0.5f;

    // Dumped state: whether this game is coached, and the prompt's name ("None", "Tap", "Release").
    bool coaching = false;
    std::string prompt = "None";

    static void DescribeFields(engine::Fields<CoachController>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    bool IsSlowing() const { return prompt_ != Prompt::None; }
    // The time scale of a prompt: slowTimeScale kept between 0.05 (time never stops) and 1.
    float SlowScale() const {
        return slowTimeScale < 0.05f ? 0.05f : slowTimeScale > 1.0f ? 1.0f : slowTimeScale;
    }

private:
    void OnPrepareNewGame(bool bIsRematch);
    void OnLevelCompleted();
    void OnStateChange(GameState gsOld, GameState gsNew);
    void Watch(const PlayerController& player);
    void SetPrompt(Prompt next);
    // The nearest standing lane enemy ahead of the runner within reach (world units), or nullptr.
    const EnemyController* EnemyWithin(const PlayerController& player, float reach) const;

    Prompt prompt_ = Prompt::None;
    float fullPowerTime_ = 0.0f;
    int obstacleLayer_ = -1;
};

} // namespace Korvel
