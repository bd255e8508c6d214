// A scene object: name, layer, tag, active flag, transform and an ordered list of components.
// An object is active in the scene when it and all its parents are active. Objects are owned by
// their Scene; destruction is deferred to the end of the frame, until then the object stays usable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Object {
public:
    Object(Scene& scene, std::shared_ptr<const std::string> name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Objects live in the block pool, next to those created with them.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* block, size_t size) { BlockPool::Release(block, size); }

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return *name_; }
    void SetName(std::string name) { name_ = std::make_shared<const std::string>(std::move(name)); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string tag) { tag_ = std::make_shared<const std::string>(std::move(tag)); }
    bool CompareTag(const std::string& tag) const { return *tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInScene() const { return activeInScene_; }
    // Runs the lifecycle of every component below (creation on first activation, activation,
    // deactivation and the stop of owned sequences) at once.
    void SetActive(bool active);

    bool destroyPending() const { return destroyPending_; }
    // Set during the destruction round that releases this object (systems drop it then).
    bool beingReleased() const { return beingReleased_; }

    // Adds a component; on an object active in the scene its creation and activation run at once.
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInScene_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInScene_) return;
        GetComponents<T>(out);
        for (Transform* c : transform_.children())
            c->object().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().GetComponent<T>()) return c;
        return nullptr;
    }

    const PoolVector<std::unique_ptr<Component>>& components() const { return components_; }

    // Path from the scene root: "/Level/Finish/Gauntlet".
    std::string path() const;
    // Authoring identity of the object inside its scene file or template (set by the loader).
    uint64_t id() const { return id_; }

private:
    friend class Scene;
    friend class Transform;
    void OnParentChanged();
    void RefreshActiveInScene();

    // What the lifecycle and the destruction read comes first, with the transform's links right
    // after, so that walking an object touches its first two cache lines.
    Scene* scene_;
    PoolVector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool destroyPending_ = false;
    bool beingReleased_ = false;
    bool inScene_ = false; // false for templates, which never run a lifecycle
    int layer_ = 0;
    size_t sceneIndex_ = 0; // position in the scene's object list
    // Name and tag are shared with the copies made of this object, so that a level of many copies
    // keeps one string per authored name.
    std::shared_ptr<const std::string> name_;
    std::shared_ptr<const std::string> tag_;
    Transform transform_;
    uint64_t id_ = 0;
};

} // namespace engine
