// GateController: a gate on the path. Running through it while the game is played grants its boost
// for the rest of the run (blade damage, throwing range, income per diamond, a second blade, two
// spread blades), removes its neighbour of the pair, hides its icon and label and enlarges its
// frame. Its trigger stays on: passing it again grants the boost again.
//
// The kind is `gateType`; on the first frame the icon and label follow the kinds it holds (the last
// of Damage, Range, Income, DualShot, SpreadShot decides) and `isSpecialGate` is set for the two
// shot kinds, which the runner reads to choose its gate effect.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/GateType.h"

namespace engine {
class SpriteRenderer;
class TextMeshLabel;
} // namespace engine

namespace Korvel {

class PlayerController;

class GateController : public engine::Component {
    TB_COMPONENT(GateController)
public:
    static constexpr const char* strLayerPlayer = "Player";

    int32_t nLayerPlayer = -1;

    engine::TextMeshLabel* gateText = nullptr;
    // The frame; grows to 1.25 times its scale when the gate is taken.
    engine::Object* body = nullptr;
    engine::Object* spriteHolder = nullptr;
    engine::Object* canvas = nullptr;
    // The other gate of the pair, if any; deactivated when this one is taken.
    engine::Object* neighbourGate = nullptr;

    GateType gateType = GateType::None;
    int32_t damageToGive = 1;
    float rangeToGive = 1.0f;
    bool isSpecialGate = false;

    // Sprite names of the icons per kind.
    std::string damageSprite;
    std::string rangeSprite;
    std::string incomeSprite;
    std::string dualShotSprite;
    std::string spreadShotSprite;

    engine::SpriteRenderer* spriteRenderer = nullptr;

    static void DescribeFields(engine::Fields<GateController>& f);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void ShowKind(GateType flag, const std::string& sprite);
    void Grant(PlayerController& runner);
};

} // namespace Korvel
