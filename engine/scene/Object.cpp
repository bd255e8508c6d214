/*
 * Propagates activation down the object tree and drives the component lifecycle through the scene.
 * SetActive and a parent change both end in RefreshActiveInScene, which recomputes the cached
 * flag, walks the components, then recurses into the children. Callbacks may flip the flag in the
 * middle of a walk, so the component loop rereads it at each step.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Scene.h"

namespace engine {

namespace {
const std::shared_ptr<const std::string>& Untagged() {
    static const auto untagged = std::make_shared<const std::string>("Untagged");
    return untagged;
}
} // namespace

Object::Object(Scene& scene, std::shared_ptr<const std::string> name)
    : scene_(&scene), name_(std::move(name)), tag_(Untagged()), transform_(*this) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInScene();
}

void Object::OnParentChanged() {
    RefreshActiveInScene();
}

void Object::RefreshActiveInScene() {
    const Transform* parent = transform_.parent();
    // A root takes the scene's started flag in place of a parent's state, so nothing activates
    // before the scene starts.
    const bool now = inScene_ && activeSelf_ && !destroyPending_ &&
                     (parent ? parent->object().activeInScene_ : scene_->started());
    if (now == activeInScene_) return;
    // Stored before the callbacks, so a nested refresh compares against the new state.
    activeInScene_ = now;
    // Components added during these callbacks run their own lifecycle in AddComponent; walk by
    // index so they are seen but not called twice.
    for (size_t i = 0; i < components_.size() && activeInScene_ == now; ++i) {
        Component& c = *components_[i];
        if (now) {
            if (!c.created_) scene_->CreateComponent(c);
            // Creation may have switched the object off, hence the second look at the flag.
            if (activeInScene_ && c.enabled_) scene_->ActivateComponent(c);
        } else {
            scene_->DeactivateComponent(c, true);
        }
    }
    if (activeInScene_ != now) return; // a callback flipped the object back; it handled the children
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->object().RefreshActiveInScene();
}

Component* Object::AddComponent(const ComponentType& type) {
    std::unique_ptr<Component> owned = type.create();
    Component* c = owned.get();
    c->object_ = this;
    components_.push_back(std::move(owned));
    scene_->TouchStructure();
    if (activeInScene_) {
        scene_->CreateComponent(*c);
        if (activeInScene_ && c->enabled_) scene_->ActivateComponent(*c);
    }
    return c;
}

std::string Object::path() const {
    std::string p;
    // Prepends while climbing: "/Gauntlet", then "/Finish/Gauntlet", then
    // "/Level/Finish/Gauntlet".
    for (const Transform* t = &transform_; t; t = t->parent())
        p = "/" + t->object().name() + p;
    return p;
}

} // namespace engine
