// The component lifecycle as the scene dispatches it: creation (with the singleton instance),
// activation (joining the per-frame schedule), deactivation, the scene's start, and the systems
// it drives.
#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

void Scene::CreateComponent(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    ComponentType& type = const_cast<ComponentType&>(c.type());
    if (type.singleton) {
        if (type.instance && type.instance != &c) {
            const std::string msg = "a second " + type.name + " in scene " + name_ + " (on " +
                                    c.object().path() + "); the first one stays the instance";
            Log::Warn(msg);
            errors_.push_back(msg);
        } else {
            type.instance = &c;
        }
    }
    c.OnCreate();
}

void Scene::ActivateComponent(Component& c) {
    if (c.active_) return;
    c.active_ = true;
    c.activationSeq_ = nextActivationSeq_++;
    const uint32_t bits = c.type().callbacks;
    const Entry e{&c, c.activationSeq_, c.type().executionOrder};
    if (bits & kCallPhysicsStep) pendingSchedule_[kPhysics].push_back(e);
    if (bits & kCallFrame) pendingSchedule_[kFrameList].push_back(e);
    if (bits & kCallLateFrame) pendingSchedule_[kLate].push_back(e);
    if ((bits & kCallFirstFrame) && !c.firstFrameDone_) pendingFirstFrame_.push_back(&c);
    c.OnActivate();
}

void Scene::DeactivateComponent(Component& c, bool objectStopped) {
    if (!c.active_) {
        // A disabled component's sequences still stop with its object.
        if (objectStopped) StopSequencesOf(c);
        return;
    }
    c.active_ = false;
    scheduleDirty_ = true;
    if (objectStopped) StopSequencesOf(c);
    c.subscriptions_.clear();
    c.OnDeactivate();
}

void Scene::ForgetInstance(const Component& c) {
    if (c.type().singleton && c.type().instance == &c)
        const_cast<ComponentType&>(c.type()).instance = nullptr;
}

void Scene::Start() {
    if (started_) return;
    started_ = true;
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        r->RefreshActiveInScene();
}

// ---------------------------------------------------------------- systems

size_t NextSceneSystemKind() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system, size_t kind) {
    if (kind >= systemByKind_.size()) systemByKind_.resize(kind + 1, nullptr);
    systemByKind_[kind] = system.get();
    // A system created while the systems are being walked (say, from a contact callback) joins
    // the walk from the next frame; it is usable at once.
    pendingSystems_.push_back(std::move(system));
    if (systemWalks_ == 0) MergePendingSystems();
}

void Scene::MergePendingSystems() {
    if (pendingSystems_.empty()) return;
    for (auto& sys : pendingSystems_)
        systems_.push_back(std::move(sys));
    pendingSystems_.clear();
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

} // namespace engine
