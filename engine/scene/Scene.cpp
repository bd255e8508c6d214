// The scene's tree and tables: creating objects and templates, finding them by path or name, the
// named layers with their collision matrix, and the assets. Copies are in SceneCopy.cpp, the
// component lifecycle in SceneLifecycle.cpp, the frame walk in SceneFrame.cpp, deferred
// destruction and teardown in SceneDestruction.cpp, timed sequences in SceneSequences.cpp.
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {
    // All bits set, so each pair of layers collides until SetLayersCollide clears it.
    for (uint32_t& row : collisionMatrix_)
        row = 0xFFFFFFFFu;
}

Scene::~Scene() {
    // Runs before the members are destroyed, so the teardown still has the scene's tables to work
    // on.
    Clear();
}

// ---------------------------------------------------------------- objects

Object& Scene::NewObject(std::shared_ptr<const std::string> name, Transform* parent, bool inScene) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& obj = *owned;
    obj.inScene_ = inScene;
    obj.id_ = nextObjectId_++;
    // Taken before the push, so it equals the slot the object is about to fill.
    obj.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++structureVersion_;
    // Links the parent directly, without OnReparent: a new object is in no root list yet, and the
    // version was already raised above.
    if (parent) {
        obj.transform_.parent_ = parent;
        parent->AddChild(&obj.transform_);
        obj.transform_.MarkDirty();
    } else if (inScene) {
        roots_.push_back(&obj);
    } else {
        templateRoots_.push_back(&obj);
    }
    // Must follow the linking, because whether an object is active in the scene depends on its
    // parents.
    obj.RefreshActiveInScene();
    return obj;
}

Object& Scene::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::make_shared<const std::string>(std::move(name)), parent, true);
}

Object& Scene::CreateTemplate(std::string name, Transform* parent) {
    return NewObject(std::make_shared<const std::string>(std::move(name)), parent, false);
}

// A null parent stands for the root level, so a root list changes only when one end of the move is
// null. inScene_ picks the list, which keeps templates out of roots_.
void Scene::OnReparent(Object& object, Transform* oldParent, Transform* newParent) {
    ++structureVersion_;
    if (!oldParent) {
        auto& list = object.inScene_ ? roots_ : templateRoots_;
        list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    }
    if (!newParent) (object.inScene_ ? roots_ : templateRoots_).push_back(&object);
}

Object* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so a miss below one moves on to the next. For
        // "/Level/Finish/Gauntlet", first is "Level" and "Finish/Gauntlet" is searched from that
        // root's transform.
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

// ---------------------------------------------------------------- layers

void Scene::SetLayerNames(std::vector<std::string> names) {
    layerNames_ = std::move(names);
    // Keeps index 0 for "Default" by shifting the rest: {"Ground", "Water"} gives Ground 1 and
    // Water 2. The empty test must come first, as it guards the [0].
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

void Scene::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    // Each mask goes into the other layer's row, so the matrix stays symmetric and LayersCollide
    // can read either one. For a = 2, b = 5, row 2 changes bit 5 (32) and row 5 changes bit 2 (4).
    const uint32_t ba = 1u << b, bb = 1u << a;
    collisionMatrix_[a] = collide ? (collisionMatrix_[a] | ba) : (collisionMatrix_[a] & ~ba);
    collisionMatrix_[b] = collide ? (collisionMatrix_[b] | bb) : (collisionMatrix_[b] & ~bb);
}

bool Scene::LayersCollide(int a, int b) const {
    // An unknown layer, such as the -1 from LayerFromName, collides with nothing.
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return false;
    return (collisionMatrix_[a] >> b) & 1u;
}

// ---------------------------------------------------------------- assets

Asset& Scene::AddAsset(std::unique_ptr<Asset> asset) {
    assets_.push_back(std::move(asset));
    // The reference is to the heap asset, so it survives later growth of the vector.
    return *assets_.back();
}

void Scene::DropAssetsFrom(size_t count) {
    // Only ever shrinks: a larger count would append null pointers, which FindAsset dereferences.
    if (count < assets_.size()) assets_.resize(count);
}

Asset* Scene::FindAsset(const AssetType& type, std::string_view name) const {
    // Types match by address, so assets of different types may share a name; among equals the
    // earliest added wins.
    for (const auto& a : assets_)
        if (&a->assetType() == &type && a->name == name) return a.get();
    return nullptr;
}

} // namespace engine
