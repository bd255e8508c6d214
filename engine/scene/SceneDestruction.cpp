// Deferred destruction and teardown. Destroy only records the request; at the end of the frame
// each round deactivates what goes, calls OnDestroy, drops the schedule entries and only then
// releases memory. Callbacks may destroy more, which the next round takes. Clear runs the same
// teardown for the whole scene at once.
#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

void Scene::Destroy(Object& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), &component) ==
        pendingComponentDestroy_.end())
        pendingComponentDestroy_.push_back(&component);
}

void Scene::ProcessDestructions() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            DeactivateComponent(*c, true);
            if (c->created_) c->OnDestroy();
        }
        CollectDyingObjects();
        EndDyingObjects();
        for (Component* c : comps)
            ForgetInstance(*c);
        // Drop every schedule entry before memory goes.
        scheduleDirty_ = true;
        CompactSchedule();
        for (Component* c : comps)
            RemoveComponent(*c);
        UnlinkDyingObjects();
        for (Object* o : destroyScratch_)
            ReleaseObject(o);
        destroyScratch_.clear();
    }
}

void Scene::CollectDyingObjects() {
    destroyScratch_.clear();
    std::vector<Object*> requested;
    requested.swap(pendingDestroy_);
    for (Object* o : requested) {
        // A child whose ancestor is also being destroyed goes with that ancestor.
        bool underDying = false;
        for (Transform* p = o->transform().parent(); p; p = p->parent())
            if (p->object().destroyPending_) underDying = true;
        if (!underDying) CollectSubtree(*o, destroyScratch_);
    }
}

void Scene::EndDyingObjects() {
    for (Object* o : destroyScratch_) {
        o->destroyPending_ = true;
        const bool wasActive = o->activeInScene_;
        o->activeInScene_ = false;
        if (wasActive)
            for (auto& c : o->components_)
                DeactivateComponent(*c, true);
    }
    for (Object* o : destroyScratch_)
        for (auto& c : o->components_)
            if (c->created_) {
                c->OnDestroy();
                ForgetInstance(*c);
            }
}

void Scene::RemoveComponent(Component& c) {
    auto& list = c.object_->components_;
    std::erase_if(pendingFirstFrame_, [&](Component* p) { return p == &c; });
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& u) { return u.get() == &c; }),
               list.end());
}

void Scene::UnlinkDyingObjects() {
    for (Object* o : destroyScratch_) {
        std::erase_if(pendingFirstFrame_, [&](Component* p) { return &p->object() == o; });
        Transform& t = o->transform_;
        if (t.parent_ && !t.parent_->object().destroyPending_) {
            auto& siblings = t.parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        } else if (!t.parent_) {
            roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
            templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), o),
                                 templateRoots_.end());
        }
    }
}

void Scene::CollectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children())
        CollectSubtree(c->object(), out);
}

void Scene::ReleaseObject(Object* object) {
    for (auto& sys : systems_)
        sys->OnObjectReleased(*object);
    for (auto& sys : pendingSystems_)
        sys->OnObjectReleased(*object);
    auto it = objectIndex_.find(object);
    if (it == objectIndex_.end()) return;
    const size_t index = it->second;
    objectIndex_.erase(it);
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objectIndex_[objects_[index].get()] = index;
    }
    objects_.pop_back();
}

void Scene::Clear() {
    // Unload runs the same teardown as a destruction, so that every component unsubscribes from
    // what it subscribed to (global events included) before its memory goes.
    std::vector<Object*> all;
    for (Object* r : roots_)
        CollectSubtree(*r, all);
    for (Object* o : all) {
        const bool wasActive = o->activeInScene_;
        o->activeInScene_ = false;
        o->destroyPending_ = true;
        if (wasActive)
            for (auto& c : o->components_)
                DeactivateComponent(*c, true);
    }
    for (Object* o : all)
        for (auto& c : o->components_)
            if (c->created_) c->OnDestroy();
    for (Running& r : sequences_)
        if (r.handle) r.handle.destroy();
    sequences_.clear();
    for (auto& o : objects_)
        for (auto& c : o->components_)
            ForgetInstance(*c);
    for (auto& list : lists_)
        list.clear();
    for (auto& list : pendingSchedule_)
        list.clear();
    pendingFirstFrame_.clear();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    roots_.clear();
    templateRoots_.clear();
    objectIndex_.clear();
    objects_.clear();
    systemIndex_.clear();
    systems_.clear();
    pendingSystems_.clear();
}

} // namespace engine
