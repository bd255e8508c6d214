/*
 * Dresses a gate for the boosts it holds and pays them out when the runner enters it. gateType is
 * a set of flags read twice: on the first frame to choose the icon, the label and the special
 * mark, and in the trigger to grant the boosts through the runner's thrower and the upgrades
 * manager. The trigger handler removes the neighbour, grants, raises the passed event and then
 * changes the gate's own look. A touch can match only after the first frame has resolved the
 * player's layer.
 */
#include "game/objects/GateController.h"

#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/cues/FeedbackEvents.h"
#include "game/objects/RunContext.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileController.h"
#include "game/player/ProjectileThrower.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

void GateController::DescribeFields(engine::Fields<GateController>& f) {
    f.Field("nLayerPlayer", &GateController::nLayerPlayer);
    f.Field("gateText", &GateController::gateText);
    f.Field("body", &GateController::body);
    f.Field("spriteHolder", &GateController::spriteHolder);
    f.Field("canvas", &GateController::canvas);
    f.Field("neighbourGate", &GateController::neighbourGate);
    f.Field("gateType", &GateController::gateType);
    f.Field("damageToGive", &GateController::damageToGive);
    f.Field("rangeToGive", &GateController::rangeToGive);
    f.Field("isSpecialGate", &GateController::isSpecialGate);
    f.Field("damageSprite", &GateController::damageSprite);
    f.Field("rangeSprite", &GateController::rangeSprite);
    f.Field("incomeSprite", &GateController::incomeSprite);
    f.Field("dualShotSprite", &GateController::dualShotSprite);
    f.Field("spreadShotSprite", &GateController::spreadShotSprite);
}

void GateController::OnCreate() {
    // The tween system is made now, not inside a trigger callback during the physics step.
    engine::TweenSystem::Of(scene());
    spriteRenderer = object().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void GateController::OnFirstFrame() {
    nLayerPlayer = scene().LayerFromName(strLayerPlayer);
    // With several kinds the last one in this order decides icon and label.
    if (HasFlag(gateType, GateType::Damage)) ShowKind(GateType::Damage, damageSprite);
    if (HasFlag(gateType, GateType::Range)) ShowKind(GateType::Range, rangeSprite);
    if (HasFlag(gateType, GateType::Income)) ShowKind(GateType::Income, incomeSprite);
    // Tested after the other kinds, so a gate holding Damage and DualShot shows the DualShot icon
    // and label. The special mark is only set here, not cleared, so a gate already marked stays
    // marked whatever its kind.
    if (HasFlag(gateType, GateType::DualShot)) {
        ShowKind(GateType::DualShot, dualShotSprite);
        isSpecialGate = true;
    }
    if (HasFlag(gateType, GateType::SpreadShot)) {
        ShowKind(GateType::SpreadShot, spreadShotSprite);
        isSpecialGate = true;
    }
}

void GateController::ShowKind(GateType flag, const std::string& sprite) {
    if (spriteRenderer) spriteRenderer->sprite = sprite;
    if (gateText) gateText->SetLocalized(GateTypeTextId(flag));
}

void GateController::OnTriggerEnter(engine::Collider& other) {
    if (!RunContext::IsPlaying() || !RunContext::RunnerIsEnabled()) return;
    if (other.object().layer() != nLayerPlayer) return;

    // The neighbour goes before the grant, to keep the runner from collecting the other boost of
    // the pair as well.
    if (neighbourGate) neighbourGate->SetActive(false);
    // An object on the player's layer without a PlayerController gets no boost, yet the event is
    // still raised and the gate still changes its look.
    if (auto* runner = other.object().GetComponent<PlayerController>()) Grant(*runner);
    FeedbackEvents::OnGatePassed().Raise(gateType);

    if (spriteHolder) spriteHolder->SetActive(false);
    if (canvas) canvas->SetActive(false);
    if (body) {
        engine::Transform& frame = body->transform();
        // The target is worked out from the scale at this moment: a frame at 2.0 grows to 2.5. A
        // later pass starts from whatever scale the frame has by then.
        engine::TweenSystem::Of(scene()).ScaleLocal(frame, frame.localScale() * 1.25f, 1.0f);
    }
}

// The flags are tested one by one, so a gate with several kinds grants them all. A runner without
// a thrower can gain nothing but income. Damage is handed out before the shot kinds are added, so
// a gate holding both raises the blades held on entry and not those it adds itself.
void GateController::Grant(PlayerController& runner) {
    ProjectileThrower* thrower = runner.projectileThrower;
    if (HasFlag(gateType, GateType::Damage) && thrower) {
        // Only the blades held now: a blade added later starts from the upgraded damage.
        for (engine::Object* blade : thrower->objectsToThrow)
            if (auto* controller = blade ? blade->GetComponent<ProjectileController>() : nullptr)
                controller->damage += damageToGive;
    }
    if (HasFlag(gateType, GateType::Range) && thrower) thrower->maxThrowPow += rangeToGive;
    // Diamonds read the income when they are picked up, so the step counts for those taken
    // afterwards: going from 2 to 3 makes a diamond worth 1 pay 3.
    if (HasFlag(gateType, GateType::Income))
        if (UpgradesManager* upgrades = UpgradesManager::Instance())
            upgrades->_income = engine::Saturating::Add(upgrades->_income, 1);
    if (HasFlag(gateType, GateType::DualShot) && thrower) thrower->AddDualShot();
    if (HasFlag(gateType, GateType::SpreadShot) && thrower) thrower->AddSpreadShot();
}

TB_REGISTER_COMPONENT(GateController, 0)

} // namespace Korvel
