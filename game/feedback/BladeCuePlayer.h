// BladeCuePlayer: what the player sees of the blade's whereabouts. When the rope has pulled the
// blade back into the hand, a flash bursts at the hand and fades (the return sound is the sound
// cues' business); a touch while the blade is still out makes its rope light up for a moment, so a
// tap that cannot throw yet says that the blade is on its way back instead of doing nothing.
//
// It sits on the flash's own object (a SpriteRenderer, switched on only while flashing), reads the
// thrower and never changes it, and draws no random number.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Rope;
class SpriteRenderer;
} // namespace engine

namespace Korvel {

class ProjectileThrower;

class BladeCuePlayer : public engine::Component {
    TB_COMPONENT(BladeCuePlayer)
public:
    ProjectileThrower* thrower = nullptr;
    engine::Object* hand = nullptr; // where the flash bursts
    float readySeconds = 0.45f;
    float readyStartSize = 0.6f; // world units across, growing to readyEndSize as it fades
    float readyEndSize = 2.2f;
    float returnPulseSeconds = 0.5f;
    engine::Color returnPulseColor{1.0f, 0.85f, 0.3f, 1.0f};
    float returnPulseWidth = 3.0f; // times the rope's own width at the start of the pulse

    // Seconds left of the flash and of the rope's pulse (dumped; 0 when idle).
    float readyLeft = 0.0f;
    float pulseLeft = 0.0f;

    static void DescribeFields(engine::Fields<BladeCuePlayer>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    struct PulsedRope {
        engine::Rope* rope = nullptr;
        engine::Color color{1.0f};
        float width = 0.0f;
    };

    void OnBladeReturned();
    void OnPrepareNewGame(bool bIsRematch);
    void StartPulse();
    void AdvanceFlash(float dt);
    void AdvancePulse(float dt);
    void RestoreRopes();
    bool BladeIsOut() const;

    engine::SpriteRenderer* flash_ = nullptr;
    engine::Color flashColor_{1.0f};
    std::array<PulsedRope, 4> ropes_{};
};

} // namespace Korvel
