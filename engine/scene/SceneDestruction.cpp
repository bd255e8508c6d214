// Deferred destruction and teardown. Destroy only records the request; at the end of the frame
// each round deactivates what goes, calls OnDestroy, drops the schedule entries and only then
// releases memory. Callbacks may destroy more, which the next round takes. Clear runs the same
// teardown for the whole scene at once.
#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The passes over a round's objects walk memory the frame has not touched (a whole cleared level):
// at each object they ask for what the objects a few places ahead will read, an object's header
// first, then its list of components, then the components, so that it arrives in time. Always
// inlined: the compiler drops the calls of a function that does nothing but prefetch.
[[gnu::always_inline]] inline void PrefetchAhead(const std::vector<Object*>& objects, size_t at) {
    constexpr size_t kObject = 16, kList = 8, kComponents = 4;
    const size_t n = objects.size();
    if (at + kObject < n) __builtin_prefetch(objects[at + kObject]);
    if (at + kList < n) __builtin_prefetch(objects[at + kList]->components().data());
    if (at + kComponents < n)
        for (const auto& c : objects[at + kComponents]->components())
            __builtin_prefetch(c.get());
}

} // namespace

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
        EndObjects(destroyScratch_);
        for (Component* c : comps)
            ForgetInstance(*c);
        // Drop every schedule entry before memory goes.
        scheduleDirty_ = true;
        CompactSchedule();
        for (Component* c : comps)
            RemoveComponent(*c);
        UnlinkDyingObjects();
        ReleaseDyingObjects();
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

void Scene::EndObjects(const std::vector<Object*>& objects) {
    // The components with something to do at their end (an OnDestroy of their own, a singleton
    // instance to forget) are listed on the way, so that the second pass visits only them.
    endingScratch_.clear();
    for (size_t k = 0; k < objects.size(); ++k) {
        PrefetchAhead(objects, k);
        Object* o = objects[k];
        o->destroyPending_ = true;
        const bool wasActive = o->activeInScene_;
        o->activeInScene_ = false;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (wasActive) DeactivateComponent(c, true);
            const ComponentType& type = c.type();
            if (c.created_ && ((type.callbacks & kCallDestroy) || type.singleton))
                endingScratch_.push_back(&c);
        }
    }
    for (Component* c : endingScratch_) {
        c->OnDestroy();
        ForgetInstance(*c);
    }
    endingScratch_.clear();
}

void Scene::RemoveComponent(Component& c) {
    ++structureVersion_;
    auto& list = c.object_->components_;
    std::erase_if(pendingFirstFrame_, [&](Component* p) { return p == &c; });
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& u) { return u.get() == &c; }),
               list.end());
}

// Every list is filtered once per round, whatever the number of objects that go: the objects of the
// round are marked, and each parent that keeps living loses its dying children in one pass.
void Scene::UnlinkDyingObjects() {
    if (destroyScratch_.empty()) return;
    ++structureVersion_;
    // One pass marks and finds the parents that keep living: the round lists every parent before
    // its children, so a dying parent is marked when its children are reached. (A parent whose
    // dying child was moved under it during the round's callbacks may be listed while dying too;
    // filtering its list then changes nothing.)
    parentScratch_.clear();
    bool rootGoes = false;
    for (size_t k = 0; k < destroyScratch_.size(); ++k) {
        if (k + 8 < destroyScratch_.size()) __builtin_prefetch(destroyScratch_[k + 8]);
        Object* o = destroyScratch_[k];
        o->beingReleased_ = true;
        Transform* parent = o->transform_.parent_;
        if (!parent)
            rootGoes = true;
        else if (!parent->object().beingReleased_)
            parentScratch_.push_back(parent);
    }
    std::erase_if(pendingFirstFrame_, [](Component* p) { return p->object().beingReleased_; });
    std::sort(parentScratch_.begin(), parentScratch_.end());
    parentScratch_.erase(std::unique(parentScratch_.begin(), parentScratch_.end()), parentScratch_.end());
    for (Transform* parent : parentScratch_)
        std::erase_if(parent->children_, [](Transform* t) { return t->object().beingReleased_; });
    parentScratch_.clear();
    if (!rootGoes) return;
    auto released = [](Object* o) { return o->beingReleased_; };
    std::erase_if(roots_, released);
    std::erase_if(templateRoots_, released);
}

void Scene::CollectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    const auto& children = root.transform().children();
    // The children's links are asked for before the walk goes down the first of them.
    for (Transform* c : children)
        __builtin_prefetch(c);
    for (Transform* c : children)
        CollectSubtree(c->object(), out);
}

void Scene::ReleaseDyingObjects() {
    if (destroyScratch_.empty()) return;
    for (auto& sys : systems_)
        sys->OnObjectsReleased(destroyScratch_);
    for (auto& sys : pendingSystems_)
        sys->OnObjectsReleased(destroyScratch_);
    for (size_t k = 0; k < destroyScratch_.size(); ++k) {
        PrefetchAhead(destroyScratch_, k);
        const size_t index = destroyScratch_[k]->sceneIndex_;
        if (index + 1 != objects_.size()) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
    }
    destroyScratch_.clear();
}

void Scene::Clear() {
    // Unload runs the same teardown as a destruction, so that every component unsubscribes from
    // what it subscribed to (global events included) before its memory goes.
    std::vector<Object*> all;
    for (Object* r : roots_)
        CollectSubtree(*r, all);
    EndObjects(all);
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
    objects_.clear();
    ++structureVersion_;
    systemByKind_.clear();
    systems_.clear();
    pendingSystems_.clear();
}

} // namespace engine
