// Copies of templates and objects: the whole tree is built as a template first, so that no
// lifecycle runs before every component's fields are copied and every reference into the tree is
// remapped to the copy; then the tree moves into the scene and starts when active there.
#include <algorithm>

#include "engine/scene/CopyContext.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using MakeObject = Object& (*)(Scene&, const Object& original, Transform*);

void CloneTree(Scene& scene, Object& original, Transform* parent, CopyContext& ctx,
               std::vector<std::pair<Component*, Component*>>& pairs, Object*& rootCopy, MakeObject make) {
    Object& copy = make(scene, original, parent);
    if (!rootCopy) rootCopy = &copy;
    ctx.objects.emplace_back(&original, &copy);
    copy.SetLayer(original.layer());
    copy.transform().SetLocalPosition(original.transform().localPosition());
    copy.transform().SetLocalRotation(original.transform().localRotation());
    copy.transform().SetLocalScale(original.transform().localScale());
    for (const auto& c : original.components())
        pairs.emplace_back(c.get(), nullptr);
    for (Transform* child : original.transform().children())
        CloneTree(scene, child->object(), &copy.transform(), ctx, pairs, rootCopy, make);
}

template <class T> T* Lookup(const std::vector<std::pair<const T*, T*>>& sorted, T* original) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), original,
                               [](const auto& entry, const T* key) { return entry.first < key; });
    return it != sorted.end() && it->first == original ? it->second : original;
}

template <class Pairs> void SortByOriginal(Pairs& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

} // namespace

Object* CopyContext::Map(Object* original) const {
    return original ? Lookup(objects, original) : nullptr;
}

Component* CopyContext::Map(Component* original) const {
    return original ? Lookup(components, original) : nullptr;
}

Transform* CopyContext::Map(Transform* original) const {
    if (!original) return nullptr;
    return &Map(&original->object())->transform();
}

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
    // The lists of the last copy are reused; a copy made from a callback of this one (none is
    // made before the lifecycle below) would take fresh ones.
    CopyContext ctx = std::exchange(copyContext_, {});
    std::vector<std::pair<Component*, Component*>> pairs = std::exchange(copyPairs_, {});
    ctx.objects.clear();
    ctx.components.clear();
    pairs.clear();
    Object* root = nullptr;
    CloneTree(*this, original, nullptr, ctx, pairs, root,
              [](Scene& s, const Object& o, Transform* p) -> Object& {
                  Object& copy = s.NewObject(o.name_, p, false);
                  copy.tag_ = o.tag_;
                  return copy;
              });
    SortByOriginal(ctx.objects);
    // Components, in the original order per object.
    for (auto& [src, dst] : pairs) {
        Object* owner = ctx.Map(&src->object());
        if (owner->components_.empty()) owner->components_.reserve(src->object().components().size());
        std::unique_ptr<Component> made = src->type().create();
        dst = made.get();
        dst->object_ = owner;
        dst->enabled_ = src->enabled_;
        owner->components_.push_back(std::move(made));
        ctx.components.emplace_back(src, dst);
    }
    SortByOriginal(ctx.components);
    for (auto& [src, dst] : pairs)
        src->type().copyFields(*src, *dst, ctx);
    for (auto& [orig, copyObj] : ctx.objects) {
        copyObj->activeSelf_ = orig->activeSelf_;
        copyObj->inScene_ = true;
    }
    copyContext_ = std::move(ctx);
    copyPairs_ = std::move(pairs);
    // Into the scene.
    templateRoots_.erase(std::remove(templateRoots_.begin(), templateRoots_.end(), root),
                         templateRoots_.end());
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

} // namespace engine
