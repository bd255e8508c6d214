// A scene: the object tree, templates, named layers, the component schedule and the frame loop.
//
// One frame (RunFrame), in this order:
//   1. pending OnFirstFrame calls; components activated since the last frame join the schedule
//   2. physics steps of 0.02 s scaled time, zero or more: every OnPhysicsStep, then the systems'
//      overlap detection with its enter/exit callbacks
//   3. pending OnFirstFrame calls (components activated during the physics steps)
//   4. every OnFrame
//   5. timed sequences advance, then the systems (tweens, animators, particles, ropes)
//   6. every OnLateFrame
//   7. deferred destructions take effect
// Within one moment, components run by their type's execution order, then by activation order.
// Components activated during a frame join the per-frame calls on the next frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FewKeysSort.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Asset.h"
#include "engine/scene/CopyContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name = "scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // --- objects ---
    // A new object, active, at the root or under parent (local placement identity).
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    // A template object: part of the scene's data, never active, no lifecycle.
    Object& CreateTemplate(std::string name, Transform* parent = nullptr);
    // Copies the whole tree of original with its components; references that point inside the
    // tree are remapped to the copy. The copy is placed at the world position and rotation given,
    // under parent (world placement kept), and runs its lifecycle at once when active in the scene.
    Object& CreateCopy(Object& original, const Vec3& position, const Quat& rotation,
                       Transform* parent = nullptr);
    Object& CreateCopy(Object& original, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Immediate teardown of everything (scene unload).
    void Clear();

    const std::vector<Object*>& roots() const { return roots_; }
    const std::vector<Object*>& templates() const { return templateRoots_; }
    // "/A/B/C" from the scene root; "A/B" also accepted.
    Object* Find(std::string_view path) const;
    Object* FindTemplate(std::string_view name) const;
    // First object active in the scene with this name.
    Object* FindObjectByName(std::string_view name) const;
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (Object* r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    size_t objectCount() const { return objects_.size(); }
    // Changes whenever an object is created, reparented or released, or a component is added or
    // removed: caches of the tree's shape compare it to know they are still right.
    uint64_t structureVersion() const { return structureVersion_; }
    void TouchStructure() { ++structureVersion_; }

    // --- layers ---
    // Layer 0 is "Default". Names beyond it are authored.
    void SetLayerNames(std::vector<std::string> names);
    const std::vector<std::string>& layerNames() const { return layerNames_; }
    int LayerFromName(std::string_view name) const; // -1 when unknown
    std::string LayerToName(int layer) const;
    // The authored collision matrix between layers (0..31); every pair collides by default.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    static constexpr int kMaxLayers = 32;

    // --- assets (owned by the scene, found by type and name) ---
    Asset& AddAsset(std::unique_ptr<Asset> asset);
    Asset* FindAsset(const AssetType& type, std::string_view name) const;
    template <class T> T* FindAsset(std::string_view name) const {
        return static_cast<T*>(FindAsset(T::StaticAssetType(), name));
    }
    const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }
    // Drops the assets added after the first count (a failed load of an asset file).
    void DropAssetsFrom(size_t count);

    // --- frame loop ---
    // Starts the lifecycle of every active object (after loading). Idempotent.
    void Start();
    // One frame on the already-advanced global clock (Time::BeginFrame).
    void RunFrame();
    // Convenience for tests: Time::BeginFrame(rawFrameTime) then RunFrame().
    void Frame(double rawFrameTime = 1.0 / 60.0);
    int64_t frameNumber() const { return frame_; }
    bool started() const { return started_; }

    // --- systems ---
    template <class T> T& System() {
        if (T* found = FindSystem<T>()) return *found;
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        AddSystem(std::move(sys), SceneSystemKind<T>());
        return ref;
    }
    template <class T> T* FindSystem() const {
        const size_t kind = SceneSystemKind<T>();
        return kind < systemByKind_.size() ? static_cast<T*>(systemByKind_[kind]) : nullptr;
    }

    // --- timed sequences (through Component::StartSequence) ---
    SequenceHandle StartSequence(Component& owner, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopSequencesOf(const Component& owner);
    size_t runningSequenceCount() const;

    // Errors found while building the scene (second singleton, ...); the loader reports them.
    const std::vector<std::string>& errors() const { return errors_; }
    void AddError(std::string message) { errors_.push_back(std::move(message)); }

    // Component lifecycle plumbing (Object and Component call these).
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c, bool objectStopped);
    void CreateComponent(Component& c);
    void OnReparent(Object& object, Transform* oldParent, Transform* newParent);

private:
    struct Entry {
        Component* component;
        uint64_t seq;
        int order;
    };
    struct Running {
        uint64_t id;
        Component* owner;
        Sequence::Handle handle;
        bool stopped;
        bool executing;
    };
    enum ListIndex { kFirstList = 0, kPhysics = 0, kFrameList = 1, kLate = 2, kListCount = 3 };

    // The tree (Scene.cpp).
    Object& NewObject(std::shared_ptr<const std::string> name, Transform* parent, bool inScene);
    // Lifecycle and systems (SceneLifecycle.cpp).
    void ForgetInstance(const Component& c);
    void AddSystem(std::unique_ptr<SceneSystem> system, size_t kind);
    void MergePendingSystems();
    // The frame walk (SceneFrame.cpp).
    void PrepareFrame();
    void RunPhysicsSteps();
    void AdvanceTimed();
    void MergePendingSchedule();
    void CompactSchedule();
    void FlushFirstFrames();
    void Walk(ListIndex list);
    // Timed sequences (SceneSequences.cpp).
    void AdvanceSequences(float scaled, float unscaled);
    bool SequenceReady(Sequence::Handle h, float scaled, float unscaled);
    void StopRunning(Running& r);
    void MarkStopped(Running& r);
    void CompactSequences();
    // Deferred destruction (SceneDestruction.cpp).
    void ProcessDestructions();
    void CollectDyingObjects();
    // Deactivates the objects and their components, then calls OnDestroy on those created.
    void EndObjects(const std::vector<Object*>& objects);
    void RemoveComponent(Component& c);
    void UnlinkDyingObjects();
    void ReleaseDyingObjects();
    void CollectSubtree(Object& root, std::vector<Object*>& out);

    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Object*> templateRoots_;
    std::vector<std::string> layerNames_{"Default"};
    uint32_t collisionMatrix_[kMaxLayers];

    std::vector<Entry> lists_[kListCount];
    std::vector<Entry> pendingSchedule_[kListCount];
    std::vector<Entry> mergeScratch_;
    std::vector<Component*> pendingFirstFrame_;
    std::vector<Component*> firstFrameScratch_;
    FewKeysSort<Component*> firstFrameSort_;
    bool scheduleDirty_ = false;
    uint64_t nextActivationSeq_ = 1;

    std::vector<Object*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Object*> destroyScratch_;
    std::vector<Component*> endingScratch_;
    std::vector<Transform*> parentScratch_;

    // Reused by every CreateCopy (SceneCopy.cpp).
    CopyContext copyContext_;
    std::vector<std::pair<Component*, Component*>> copyPairs_;

    std::vector<Running> sequences_;
    uint64_t nextSequenceId_ = 1;

    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<std::unique_ptr<SceneSystem>> pendingSystems_;
    int systemWalks_ = 0;
    std::vector<SceneSystem*> systemByKind_; // by SceneSystemKind<T>(); null where none is made

    std::vector<std::string> errors_;
    std::vector<std::unique_ptr<Asset>> assets_;
    double physicsAccumulator_ = 0.0;
    int64_t frame_ = 0;
    bool started_ = false;
    uint64_t nextObjectId_ = 1;
    uint64_t structureVersion_ = 0;
};

} // namespace engine
