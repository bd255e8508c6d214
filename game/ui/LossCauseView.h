// LossCauseView: the lose panel's explanation. It remembers what stopped the runner in this game
// (an enemy along the path, or one standing past the start of the end-of-level gauntlet) and, when
// the level is failed, writes that cause's authored line and tip on the panel. A loss with no known
// cause (a debug key) shows neither. The texts are authored per cause, as string table ids (a text
// that is no id shows as written); nothing is built from parts.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Korvel {

class LossCauseView : public engine::Component {
    TB_COMPONENT(LossCauseView)
public:
    enum class Cause { None, Enemy, Gauntlet };

    engine::ui::Text* causeText = nullptr;
    engine::ui::Text* tipText = nullptr;
    // The gauntlet's origin: an enemy at or past its forward position counts as the gauntlet.
    engine::Transform* gauntlet = nullptr;
    std::string enemyCause;
    std::string enemyTip;
    std::string gauntletCause;
    std::string gauntletTip;

    // Dumped: the cause of this game's loss so far ("", "enemy", "gauntlet").
    std::string cause;

    static void DescribeFields(engine::Fields<LossCauseView>& f);

    void OnActivate() override;

private:
    void OnRunnerKilled(const engine::Vec3& enemyPosition);
    void OnLevelFailed();
    void OnPrepareNewGame(bool bIsRematch);
    void Show(const std::string& line, const std::string& tip);

    Cause cause_ = Cause::None;
};

} // namespace Korvel
