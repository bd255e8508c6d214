// PlayerMovementController: owns the path follower that carries the runner along the level's path.
// It places the runner at the start for every new game and turns the sideways drag into a lateral
// offset: the drag is gathered into a pending amount, consumed with exponential damping,
// accumulated and clamped to a band of +-maxXOffset around the path. While steering, the runner's
// model turns toward the side it moves to, and two flags publish the steering direction for the
// blades' tilt.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"

namespace engine {
class PathFollower;
class PathSpline;
} // namespace engine

namespace Korvel {

// The space in which input vectors are given.
enum class MovementSpace : int32_t { World = 0, Self = 1 };

class PlayerMovementController : public engine::Component {
    TB_COMPONENT(PlayerMovementController)
public:
    engine::Object* Target = nullptr;
    MovementSpace Space = MovementSpace::World;
    engine::Vec3 DirectionA = engine::kRight;
    engine::Vec3 DirectionB = engine::kUp;
    float Multiplier = 1.0f;
    float Dampening = 10.0f; // per second
    bool ScaleByTime = false;

    engine::PathFollower* _follower = nullptr;
    float followerMoveSpeed = 7.0f;
    float maxXOffset = 0.5f;
    float startPositionPercent = 0.02f;
    engine::PathSpline* firstSpline = nullptr;
    bool isLevelEnded = false;
    bool isGoingRight = false;
    bool isGoingStraight = false;

    static void DescribeFields(engine::Fields<PlayerMovementController>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnFrame() override { MovementStep(); }

    // Input operations, bound to the drag input in the scene.
    void TranslateA(float magnitude);
    void TranslateB(float magnitude);
    void TranslateAB(engine::Vec2 magnitude);
    void Translate(engine::Vec3 vector);
    void TranslateWorld(engine::Vec3 vector);

    // End-of-level combat placement: stopped at the second-to-last control point, edge correction off.
    void OnLevelEndCombat();

    // Read-only views for tests and dumps.
    const engine::Vec3& RemainingDelta() const { return remainingDelta; }
    float XValueToBeClamped() const { return xValueToBeClamped; }

protected:
    // One processed frame of steering; overridable.
    virtual void MovementStep();

private:
    bool CanProcessMovement() const;
    void OnPlayerReset(bool bIsRematch);
    void MoveToStartPosition();

    engine::Vec3 remainingDelta{0.0f};
    engine::Vec2 initialMotionOffset{0.0f};
    float xValueToBeClamped = 0.0f;
    bool isRestarted = false;
};

} // namespace Korvel

template <> struct engine::EnumInfo<Korvel::MovementSpace> {
    static constexpr std::pair<Korvel::MovementSpace, const char*> values[] = {
        {Korvel::MovementSpace::World, "World"}, {Korvel::MovementSpace::Self, "Self"}};
    static constexpr bool flags = false;
};
