// CheatMenuController: the hidden developer menu. Its trigger opens it on every fifth press (game
// time frozen, the rest of the interface hidden); its buttons add diamonds, pass the level, erase
// every stored value and give the runner the two blade boosts. While it is open the platform is told
// (engine::Platform::developerMenuOpen: the web page offers its recordings then).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace Korvel {

class ProjectileThrower;

class CheatMenuController : public engine::Component {
    TB_COMPONENT(CheatMenuController)
public:
    static constexpr int32_t kPressesToOpen = 5;
    static constexpr int kDiamondGift = 10000;

    ProjectileThrower* projectileThrower = nullptr;
    int32_t clickCount = 0;
    engine::Object* cheatMenu = nullptr;
    std::vector<engine::Object*> otherUIElements;

    static void DescribeFields(engine::Fields<CheatMenuController>& f);

    void ActivateCheatMenu();
    void DeactivateCheatMenu();
    bool IsOpen() const { return open_; }
    void OnDeactivate() override;
    void IncreaseDiamond();
    void PassLevel();
    void ClearAllStoredKeys();
    void DualShot();
    void SpreadShot();

private:
    bool open_ = false;
};

} // namespace Korvel
