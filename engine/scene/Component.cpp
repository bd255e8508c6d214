/*
 * Turns changes of the enabled flag into lifecycle calls and forwards sequence work to the owning
 * scene. The scene is reached through object_, so transform(), scene() and the sequence calls need
 * a component already attached to an object.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an unattached component or an inactive object only the flag changes;
    // Object::RefreshActiveInScene reads it at the next activation.
    if (!object_ || !object_->activeInScene()) return;
    if (enabled) {
        if (!created_) scene().CreateComponent(*this);
        scene().ActivateComponent(*this);
    } else {
        scene().DeactivateComponent(*this, false);
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return scene().StartSequence(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) {
    scene().StopSequence(handle);
}
void Component::StopAllSequences() {
    scene().StopSequencesOf(*this);
}

bool Component::SubscribedTo(const EventBase& event) const {
    for (const Subscription& s : subscriptions_)
        if (s.IsTo(event)) return true;
    return false;
}

} // namespace engine
