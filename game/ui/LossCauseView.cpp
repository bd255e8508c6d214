/*
 * Turns the last reported kill of a game into the text of the lose panel. The kill event only
 * records a cause, the level failure event reads it and fills both labels, and preparing a new
 * game clears it. A kill therefore has to be reported before the failure for its text to appear.
 */
#include "game/ui/LossCauseView.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/cues/FeedbackEvents.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"

namespace Korvel {

TB_REGISTER_COMPONENT(LossCauseView, 0)

void LossCauseView::DescribeFields(engine::Fields<LossCauseView>& f) {
    f.Field("causeText", &LossCauseView::causeText);
    f.Field("tipText", &LossCauseView::tipText);
    f.Field("gauntlet", &LossCauseView::gauntlet);
    f.Field("enemyCause", &LossCauseView::enemyCause);
    f.Field("enemyTip", &LossCauseView::enemyTip);
    f.Field("gauntletCause", &LossCauseView::gauntletCause);
    f.Field("gauntletTip", &LossCauseView::gauntletTip);
    f.Field("cause", &LossCauseView::cause);
}

void LossCauseView::OnActivate() {
    Subscribe<&LossCauseView::OnRunnerKilled>(FeedbackEvents::OnRunnerKilled());
    if (GameMotor* motor = GameMotor::Instance())
        Subscribe<&LossCauseView::OnPrepareNewGame>(motor->OnPrepareNewGame);
    // The level's event is reached through its controller, so both must exist when this component
    // is activated; otherwise failures are not heard in this activation.
    LevelManager* level = LevelManager::Instance();
    if (level && level->controller)
        Subscribe<&LossCauseView::OnLevelFailed>(level->controller->OnLevelFailed);
}

void LossCauseView::OnRunnerKilled(const engine::Vec3& enemyPosition) {
    // Without a gauntlet each kill counts as an enemy's. With the gauntlet at z 100, an enemy at
    // 100 gives Gauntlet and one at 99.9 gives Enemy.
    const bool pastFinish = gauntlet && enemyPosition.z >= gauntlet->position().z;
    cause_ = pastFinish ? Cause::Gauntlet : Cause::Enemy;
    // The dumped text mirrors cause_, so the two have to change together, here and in
    // OnPrepareNewGame.
    cause = pastFinish ? "gauntlet" : "enemy";
}

void LossCauseView::OnLevelFailed() {
    switch (cause_) {
    case Cause::Enemy:
        Show(enemyCause, enemyTip);
        break;
    case Cause::Gauntlet:
        Show(gauntletCause, gauntletTip);
        break;
    case Cause::None:
        // Two empty texts blank and hide both labels, so that the lines of an earlier loss do not
        // stay up.
        Show({}, {});
        break;
    }
}

void LossCauseView::OnPrepareNewGame(bool) {
    cause_ = Cause::None;
    cause.clear();
}

void LossCauseView::Show(const std::string& line, const std::string& tip) {
    // The pairs point at the caller's strings instead of copying them; even the temporaries of
    // Show({}, {}) live until the call has returned.
    for (auto [label, text] : {std::pair{causeText, &line}, std::pair{tipText, &tip}}) {
        if (!label) continue;
        // The authored line is the string table's id of its text (a line with no id shows as given).
        if (text->empty())
            label->SetText("");
        else
            label->SetLocalized(*text);
        label->object().SetActive(!text->empty());
    }
}

} // namespace Korvel
