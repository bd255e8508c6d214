// Base of every component. The scene calls the virtuals below at fixed moments (see Scene.h for
// the frame order); each has an empty default, and the frame loop only walks the components whose
// type overrides a per-frame callback. A component also owns the timed sequences it starts.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Forward.h"

namespace engine {

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Every component lives in the block pool, next to those created with it.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { BlockPool::Release(block, size); }

    virtual const ComponentType& type() const = 0;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling runs activation or deactivation at once when the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return active_; }
    bool created() const { return created_; }

    // Starts a timed sequence; its first step runs before this returns.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // Subscribes this component's Member to event until the component deactivates (or goes away);
    // subscriptions are made on activation, so they follow activation order.
    template <auto Member, class R, class... Args> void Subscribe(BasicEvent<R, Args...>& event) {
        using Owner = typename MemberClass<decltype(Member)>::type;
        subscriptions_.push_back(event.template Subscribe<Member>(static_cast<Owner*>(this)));
    }
    bool SubscribedTo(const EventBase& event) const;

    // Lifecycle callbacks.
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnContactEnter(Collider& other) {}
    virtual void OnContactExit(Collider& other) {}
    virtual void OnDestroy() {}

    // Types with nothing authored keep this empty description.
    template <class F> static void DescribeFields(F&) {}

private:
    friend class Scene;
    friend class Object;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool active_ = false;
    bool firstFrameDone_ = false;
    uint32_t runningSequences_ = 0; // timed sequences it owns that have not stopped
    uint64_t activationSeq_ = 0;
    PoolVector<Subscription> subscriptions_;
};

template <class T> constexpr uint32_t OverriddenCallbacks() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>) bits |= kCallFirstFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        bits |= kCallPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) bits |= kCallFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) bits |= kCallLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) bits |= kCallDestroy;
    return bits;
}

} // namespace engine
