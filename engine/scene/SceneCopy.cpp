// Copies of templates and objects: the whole tree is built as a template first, so that no
// lifecycle runs before every component's fields are copied and every reference into the tree is
// remapped to the copy; then the tree moves into the scene and starts when active there.
#include <algorithm>

#include "engine/scene/CopyContext.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using MakeObject = Object& (*)(Scene&, std::string, Transform*);

void CloneTree(Scene& scene, Object& original, Transform* parent, CopyContext& ctx,
               std::vector<std::pair<Component*, Component*>>& pairs, Object*& rootCopy, MakeObject make) {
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

Object* CopyContext::Map(Object* original) const {
    if (!original) return nullptr;
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
}

Component* CopyContext::Map(Component* original) const {
    if (!original) return nullptr;
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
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
        src->type().copyFields(*src, *dst, ctx);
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

} // namespace engine
