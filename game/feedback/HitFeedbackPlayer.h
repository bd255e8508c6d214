// HitFeedbackPlayer: what a cut looks like. At each blade hit a damage number rises from the enemy
// and fades ("-2"; a kill shows its number larger and in the kill colour), and the enemy's body
// flashes white for a moment. The numbers are a small ring of copies of an authored world label,
// made once, so a hit allocates nothing and all of them draw with the other world text.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fx/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"
#include "game/cues/FeedbackEvents.h"

namespace engine {
class Renderer;
class TextMeshLabel;
} // namespace engine

namespace Korvel {

class HitFeedbackPlayer : public engine::Component {
    TB_COMPONENT(HitFeedbackPlayer)
public:
    engine::Object* numberTemplate = nullptr; // a world label, copied poolSize times
    int32_t poolSize = 8;
    float rise = 1.4f;           // units the number climbs over its life
    float numberDuration = 0.7f; // seconds
    float numberHeight = 2.4f;   // above the enemy's feet
    float killScale = 1.5f;      // a killing cut's number, this much larger
    engine::Color hitColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color killColor{1.0f, 0.35f, 0.25f, 1.0f};
    engine::Color flashColor{1.0f, 1.0f, 1.0f, 1.0f};
    float flashDuration = 0.09f; // seconds

    static void DescribeFields(engine::Fields<HitFeedbackPlayer>& f);

    void OnActivate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    struct Number {
        engine::TextMeshLabel* label = nullptr;
        engine::Color color{1.0f};
        engine::Vec3 from{0.0f};
        float age = -1.0f; // below 0: idle
        float size = 0.0f;
    };
    // One flashing renderer. While it flashes, the renderer holds the white block and `block` its
    // own colours; both are swapped in and out, never copied, so the slots keep their storage from
    // one flash to the next and a hit allocates nothing once as many renderers have flashed at once.
    struct Flash {
        engine::Renderer* renderer = nullptr;
        engine::MaterialPropertyBlock block;
        float left = 0.0f;
    };

    void OnEnemyHit(const EnemyHit& hit);
    void OnPrepareNewGame(bool bIsRematch);
    void ShowNumber(const EnemyHit& hit);
    void FlashBody(engine::Object& enemy);

    std::vector<Number> numbers_;
    size_t next_ = 0;
    std::vector<Flash> flashes_; // the first flashing_ are in use, the rest kept for later flashes
    size_t flashing_ = 0;
    std::vector<engine::Renderer*> scratch_;
    float baseSize_ = 0.6f;
};

} // namespace Korvel
