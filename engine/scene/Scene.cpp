#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {
    for (uint32_t& row : collisionMatrix_)
        row = 0xFFFFFFFFu;
}

void Scene::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    const uint32_t ba = 1u << b, bb = 1u << a;
    collisionMatrix_[a] = collide ? (collisionMatrix_[a] | ba) : (collisionMatrix_[a] & ~ba);
    collisionMatrix_[b] = collide ? (collisionMatrix_[b] | bb) : (collisionMatrix_[b] & ~bb);
}

bool Scene::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (collisionMatrix_[a] >> b) & 1u;
}

Scene::~Scene() {
    Clear();
}

// ---------------------------------------------------------------- objects

Object& Scene::NewObject(std::string name, Transform* parent, bool inScene) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& obj = *owned;
    obj.inScene_ = inScene;
    obj.id_ = nextObjectId_++;
    objectIndex_[&obj] = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        obj.transform_.parent_ = parent;
        parent->AddChild(&obj.transform_);
        obj.transform_.MarkDirty();
    } else if (inScene) {
        roots_.push_back(&obj);
    } else {
        templateRoots_.push_back(&obj);
    }
    obj.RefreshActiveInScene();
    return obj;
}

Object& Scene::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

Object& Scene::CreateTemplate(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

void Scene::OnReparent(Object& object, Transform* oldParent, Transform* newParent) {
    if (!oldParent) {
        auto& list = object.inScene_ ? roots_ : templateRoots_;
        list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    }
    if (!newParent) (object.inScene_ ? roots_ : templateRoots_).push_back(&object);
}

namespace {

void CloneTree(Scene& scene, Object& original, Transform* parent, CopyContext& ctx,
               std::vector<std::pair<Component*, Component*>>& pairs, Object*& rootCopy,
               Object& (*make)(Scene&, std::string, Transform*)) {
    Object& copy = make(scene, original.name(), parent);
    if (!rootCopy) rootCopy = &copy;
    ctx.objects[&original] = &copy;
    copy.SetLayer(original.layer());
    copy.SetTag(original.tag());
    copy.transform().SetLocalPosition(original.transform().localPosition());
    copy.transform().SetLocalRotation(original.transform().localRotation());
    copy.transform().SetLocalScale(original.transform().localScale());
    for (const auto& c : original.components())
        pairs.emplace_back(c.get(), nullptr);
    for (Transform* child : original.transform().children())
        CloneTree(scene, child->object(), &copy.transform(), ctx, pairs, rootCopy, make);
}

} // namespace

Object& Scene::CreateCopy(Object& original, Transform* parent) {
    const Transform& t = original.transform();
    Object& copy = CreateCopy(original, t.localPosition(), t.localRotation(), nullptr);
    if (parent) {
        copy.transform().SetParent(parent, false);
        copy.transform().SetLocalPosition(t.localPosition());
        copy.transform().SetLocalRotation(t.localRotation());
    }
    return copy;
}

Object& Scene::CreateCopy(Object& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    // Build the whole tree inactive (as a template) first, so that no lifecycle runs before every
    // field is copied and remapped; then move it into the scene.
    CopyContext ctx;
    std::vector<std::pair<Component*, Component*>> pairs;
    Object* root = nullptr;
    CloneTree(
        *this, original, nullptr, ctx, pairs, root,
        [](Scene& s, std::string n, Transform* p) -> Object& { return s.CreateTemplate(std::move(n), p); });
    // Components, in the original order per object.
    for (auto& [src, dst] : pairs) {
        Object* owner = ctx.Map(&src->object());
        std::unique_ptr<Component> made = src->type().create();
        dst = made.get();
        dst->object_ = owner;
        dst->enabled_ = src->enabled_;
        owner->components_.push_back(std::move(made));
        ctx.components[src] = dst;
    }
    for (auto& [src, dst] : pairs)
        for (const FieldInfo& f : src->type().fields)
            f.copy(src, dst, ctx);
    for (auto& [orig, copyObj] : ctx.objects)
        copyObj->activeSelf_ = orig->activeSelf_;
    // Into the scene.
    templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), root),
                         templateRoots_.end());
    for (auto& [orig, copyObj] : ctx.objects)
        copyObj->inScene_ = true;
    if (parent) {
        root->transform_.parent_ = parent;
        parent->AddChild(&root->transform_);
    } else {
        roots_.push_back(root);
    }
    root->transform_.MarkDirty();
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
    root->RefreshActiveInScene();
    return *root;
}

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

void Scene::ProcessDestructions() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps) {
            DeactivateComponent(*c, true);
            if (c->created_) c->OnDestroy();
        }
        destroyScratch_.clear();
        std::vector<Object*> roots;
        roots.swap(pendingDestroy_);
        for (Object* o : roots) {
            // A child whose ancestor is also being destroyed goes with that ancestor.
            bool underDying = false;
            for (Transform* p = o->transform().parent(); p; p = p->parent())
                if (p->object().destroyPending_) underDying = true;
            if (!underDying) CollectSubtree(*o, destroyScratch_);
        }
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
                    if (c->type().singleton && c->type().instance == c.get())
                        const_cast<ComponentType&>(c->type()).instance = nullptr;
                }
        for (Component* c : comps)
            if (c->type().singleton && c->type().instance == c)
                const_cast<ComponentType&>(c->type()).instance = nullptr;
        // Drop every schedule entry before memory goes.
        scheduleDirty_ = true;
        CompactSchedule();
        for (Component* c : comps) {
            auto& list = c->object_->components_;
            std::erase_if(pendingFirstFrame_, [&](Component* p) { return p == c; });
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& u) { return u.get() == c; }),
                       list.end());
        }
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
        for (Object* o : destroyScratch_)
            ReleaseObject(o);
        destroyScratch_.clear();
    }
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
            if (c->type().singleton && c->type().instance == c.get())
                const_cast<ComponentType&>(c->type()).instance = nullptr;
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

Object* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

Object* Scene::FindTemplate(std::string_view name) const {
    for (Object* t : templateRoots_)
        if (t->name() == name) return t;
    return nullptr;
}

Object* Scene::FindObjectByName(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInScene_ && o->name() == name) return o.get();
    return nullptr;
}

Asset& Scene::AddAsset(std::unique_ptr<Asset> asset) {
    assets_.push_back(std::move(asset));
    return *assets_.back();
}

Asset* Scene::FindAsset(const AssetType& type, std::string_view name) const {
    for (const auto& a : assets_)
        if (&a->assetType() == &type && a->name == name) return a.get();
    return nullptr;
}

void Scene::SetLayerNames(std::vector<std::string> names) {
    layerNames_ = std::move(names);
    if (layerNames_.empty() || layerNames_[0] != "Default")
        layerNames_.insert(layerNames_.begin(), "Default");
}

int Scene::LayerFromName(std::string_view name) const {
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Scene::LayerToName(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layerNames_.size()) return {};
    return layerNames_[static_cast<size_t>(layer)];
}

// ---------------------------------------------------------------- lifecycle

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
    c.OnDeactivate();
}

void Scene::Start() {
    if (started_) return;
    started_ = true;
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        r->RefreshActiveInScene();
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system, std::type_index key) {
    systemIndex_[key] = system.get();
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

// ---------------------------------------------------------------- frame loop

void Scene::MergePendingSchedule() {
    for (int i = 0; i < kListCount; ++i) {
        auto& pending = pendingSchedule_[i];
        if (pending.empty()) continue;
        auto& list = lists_[i];
        list.insert(list.end(), pending.begin(), pending.end());
        pending.clear();
        std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
    }
}

void Scene::CompactSchedule() {
    if (!scheduleDirty_) return;
    scheduleDirty_ = false;
    auto stale = [](const Entry& e) { return !e.component->active_ || e.component->activationSeq_ != e.seq; };
    for (auto& list : lists_)
        std::erase_if(list, stale);
    for (auto& list : pendingSchedule_)
        std::erase_if(list, stale);
    std::erase_if(pendingFirstFrame_, [](Component* c) { return !c->active_; });
}

void Scene::FlushFirstFrames() {
    while (!pendingFirstFrame_.empty()) {
        firstFrameScratch_.clear();
        firstFrameScratch_.swap(pendingFirstFrame_);
        // Execution order first, then activation order (the list is in activation order).
        std::stable_sort(
            firstFrameScratch_.begin(), firstFrameScratch_.end(),
            [](Component* a, Component* b) { return a->type().executionOrder < b->type().executionOrder; });
        for (Component* c : firstFrameScratch_) {
            if (!c->active_ || c->firstFrameDone_) continue;
            c->firstFrameDone_ = true;
            c->OnFirstFrame();
        }
    }
    firstFrameScratch_.clear();
}

void Scene::Walk(ListIndex index) {
    const auto& list = lists_[index];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry e = list[i];
        Component* c = e.component;
        if (!c->active_ || c->activationSeq_ != e.seq) continue;
        switch (index) {
        case kPhysics:
            c->OnPhysicsStep();
            break;
        case kFrameList:
            c->OnFrame();
            break;
        case kLate:
            c->OnLateFrame();
            break;
        default:
            break;
        }
    }
}

void Scene::Frame(double rawFrameTime) {
    Time::BeginFrame(rawFrameTime);
    RunFrame();
}

void Scene::RunFrame() {
    Start();
    MergePendingSystems();
    ++frame_;
    SetSequenceFrame(frame_);
    FlushFirstFrames();
    CompactSchedule();
    MergePendingSchedule();

    physicsAccumulator_ += Time::deltaTime();
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= Time::kFixedStep && steps < Time::kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        Time::SetInPhysicsStep(true);
        Walk(kPhysics);
        ++systemWalks_;
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->AfterPhysicsStep(*this);
        --systemWalks_;
        Time::SetInPhysicsStep(false);
    }
    if (steps == Time::kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, 0.0);

    FlushFirstFrames();
    Walk(kFrameList);
    AdvanceSequences(Time::deltaTime(), Time::unscaledDeltaTime());
    ++systemWalks_;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Advance(*this, Time::deltaTime(), Time::unscaledDeltaTime());
    --systemWalks_;
    MergePendingSystems();
    Walk(kLate);
    ProcessDestructions();
    CompactSchedule();
}

// ---------------------------------------------------------------- timed sequences

SequenceHandle Scene::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    // A sequence only runs on an owner that is active in the scene.
    if (!owner.object().activeInScene()) return {};
    Sequence::Handle h = sequence.Release();
    const uint64_t id = nextSequenceId_++;
    sequences_.push_back(Running{id, &owner, h, false, true});
    SetSequenceFrame(frame_);
    h.resume();
    // The vector may have grown during the first step; find the entry again.
    for (Running& r : sequences_)
        if (r.id == id) {
            r.executing = false;
            if (r.stopped || h.done()) {
                h.destroy();
                r.handle = {};
                r.stopped = true;
            }
            break;
        }
    return SequenceHandle{id};
}

void Scene::StopSequence(SequenceHandle handle) {
    for (Running& r : sequences_)
        if (r.id == handle.id && !r.stopped) {
            r.stopped = true;
            if (!r.executing && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        }
}

void Scene::StopSequencesOf(const Component& owner) {
    for (Running& r : sequences_)
        if (r.owner == &owner && !r.stopped) {
            r.stopped = true;
            if (!r.executing && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        }
}

size_t Scene::runningSequenceCount() const {
    size_t n = 0;
    for (const Running& r : sequences_)
        if (!r.stopped) ++n;
    return n;
}

bool Scene::SequenceReady(Sequence::Handle h, float scaled, float unscaled) {
    SequenceWait& w = h.promise().wait;
    if (w.kind == WaitKind::Child) {
        auto child = Sequence::Handle::from_address(w.child.address());
        if (!child.done() && SequenceReady(child, scaled, unscaled)) {
            child.promise().wait = SequenceWait{};
            child.resume();
        }
        return child.done();
    }
    if (w.sinceFrame >= frame_) return false; // waits count from the frame after they began
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        w.remaining -= scaled;
        return w.remaining <= 1e-9;
    case WaitKind::RealSeconds:
        w.remaining -= unscaled;
        return w.remaining <= 1e-9;
    case WaitKind::Until:
        return !w.predicate || w.predicate();
    default:
        return true;
    }
}

void Scene::AdvanceSequences(float scaled, float unscaled) {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (sequences_[i].stopped || !sequences_[i].handle) continue;
        Sequence::Handle h = sequences_[i].handle;
        if (!SequenceReady(h, scaled, unscaled)) continue;
        if (sequences_[i].stopped) continue; // a child step stopped it
        const uint64_t id = sequences_[i].id;
        h.promise().wait = SequenceWait{};
        sequences_[i].executing = true;
        h.resume();
        Running& r = sequences_[i]; // by index: the vector may have grown meanwhile
        (void)id;
        r.executing = false;
        if (r.stopped || h.done()) {
            if (r.handle) r.handle.destroy();
            r.handle = {};
            r.stopped = true;
        }
    }
    CompactSequences();
}

void Scene::CompactSequences() {
    std::erase_if(sequences_, [](const Running& r) { return r.stopped && !r.handle && !r.executing; });
}

} // namespace engine
