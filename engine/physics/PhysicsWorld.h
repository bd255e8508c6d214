// The scene's physics world (a SceneSystem; scene.System<PhysicsWorld>()): the colliders that are
// active and enabled, overlap detection after every physics step, the trigger and contact
// callbacks, and overlap and ray queries.
//
// One step (AfterPhysicsStep):
//   1. every collider's world shape and bounds from its transform as it is now;
//   2. broad phase: sort and sweep along z (the level is long along z), then the bounds on x and y;
//   3. filters: not the same object, not the same Rigidbody, at least one of the two belongs to a
//      Rigidbody, the objects' layers collide in the scene's collision matrix;
//   4. narrow phase on the exact shapes (sphere, oriented box, capsule);
//   5. against the last step's overlaps: exits first, then enters, each in the order of the pair's
//      registration ids (lower id first), so the same scene gives the same calls in the same order.
// A pair is a trigger pair when either collider is a trigger (as it was when the overlap began):
// OnTriggerEnter/Exit, otherwise OnContactEnter/Exit. Each call goes to every active and enabled
// component of both colliders' objects (and of the object of each collider's Rigidbody when that
// sits on a parent); each side is passed the other collider. All events of a step are gathered
// before any is called, so callbacks may activate, deactivate and destroy freely: an enter whose
// collider was switched off by an earlier callback of the same step is dropped (with its exit).
//
// A collider that stops being active (switched off, its object deactivated) leaves the world at
// once; its overlaps end with exit calls at the next step to whichever components of the two sides
// are still active then (the other side, and the collider's own object when only the collider was
// switched off). When the collider is destroyed before that step, those exits are called during its
// destruction instead, so nothing ever refers to a released collider.
//
// Steady state allocates nothing: every list is kept and reused.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld : public SceneSystem {
public:
    static constexpr size_t kInitialPairCapacity = 64;
    // The overlap lists start with room for a busy level, so that the first crowded steps of a game
    // do not grow them.
    PhysicsWorld() {
        pairs_.reserve(kInitialPairCapacity);
        current_.reserve(kInitialPairCapacity);
        pendingExits_.reserve(kInitialPairCapacity);
        events_.reserve(kInitialPairCapacity);
    }
    ~PhysicsWorld() override;

    void AfterPhysicsStep(Scene& scene) override;

    // Colliders on layers in mask whose shape overlaps the sphere, read from the transforms as they
    // are now; out is cleared first. Triggers are included unless includeTriggers is false.
    void OverlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       bool includeTriggers = true);
    // Nearest collider on layers in mask hit by the ray within maxDistance. Colliders that contain
    // the origin are not hit.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit, bool includeTriggers = true);

    size_t colliderCount() const { return proxies_.size() - deadProxies_; }
    // Overlaps found by the last step.
    size_t overlapCount() const { return pairs_.size(); }
    bool AreOverlapping(const Collider& a, const Collider& b) const;

    // Plumbing for Collider and Rigidbody.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void FlushExitsOf(Collider& collider);
    void Forget(Collider& collider);
    // A Rigidbody on object came or went: the colliders below it find their body again at the
    // next step.
    void MarkBodyChanged(Object& object) { changedBodies_.push_back(&object); }
    void OnObjectsReleased(const std::vector<Object*>& objects) override;

private:
    struct Proxy {
        float minX, minY, minZ, maxX, maxY, maxZ;
        Collider* collider; // nullptr once unregistered, until the next step compacts the list
        const void* owner;  // the collider's object
        const void* body;   // its Rigidbody, nullptr when none
        uint32_t id;
        int32_t layer;
    };
    struct Pair {
        uint64_t key; // lower registration id << 32 | higher id
        Collider* a;  // the collider with the lower id
        Collider* b;
        bool trigger;
    };
    struct Event {
        Pair pair;
        bool enter;
    };

    void CompactProxies();
    void RefreshBodies();
    void RefreshProxies();
    void SortProxies();
    void MergeNewProxies(size_t settled);
    void FindPairs(Scene& scene);
    void DiffPairs();
    void DispatchEvents();
    void DropPendingExit(uint64_t key);
    void TakePendingExit(const Pair& pair);
    void ReleaseIfIdle(Collider& collider);
    static void Call(const Pair& pair, bool enter);
    static void CallSide(Collider& self, Collider& other, bool trigger, bool enter);
    static void CallObject(Object& object, Collider& other, bool trigger, bool enter);

    std::vector<Proxy> proxies_;     // sorted by minZ after each step
    std::vector<Pair> pairs_;        // overlaps of the last step, by key
    std::vector<Pair> current_;      // this step's overlaps while diffing
    std::vector<Pair> pendingExits_; // overlaps ended by deactivation
    std::vector<Event> events_;
    std::vector<Object*> changedBodies_; // objects whose Rigidbody came or went since the last step
    std::vector<Collider*> bodyScratch_;
    uint32_t nextId_ = 1;
    uint32_t deadProxies_ = 0;
    size_t sortedCount_ = 0; // proxies_[0, sortedCount_) were sorted at the last step
    // Kept between steps for merging a new level's colliders in.
    std::vector<uint64_t> sortKeys_, sortScratch_;
    std::vector<Proxy> mergedProxies_;
};

} // namespace engine
