/*
 * Keeps the placement of scene objects and the tree that links them. Local setters store a value
 * and mark the subtree's matrices dirty; world setters convert through the parent and end in those
 * local setters. Matrices are recomputed when read, parents first, while world rotation and scale
 * are multiplied up the parent chain on each read. A change of parent detaches, tells the scene,
 * attaches, and then restores the world placement if asked.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

// Stops at a node that is already dirty. This relies on localToWorld() refreshing the ancestors
// before a child, so that nothing below a dirty node is clean.
void Transform::MarkDirty() const {
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    // Clearing the flag first gets past MarkDirty's early return, so the walk reaches the children
    // even from a dirty node.
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // The recursion refreshes a dirty parent first. Scale applies before rotation and
        // translation: without rotation, x = 1 with scale 2 and position 5 lands at 7 in the
        // parent.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
        ++worldVersion_;
    }
    return world_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(p, 1.0f));
}

Vec3 Transform::TransformVector(const Vec3& v) const {
    return Vec3(localToWorld() * Vec4(v, 0.0f));
}

void Transform::Rotate(const Vec3& eulerDegrees) {
    SetLocalRotation(localRotation_ * EulerDegrees(eulerDegrees));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

void Transform::AddChild(Transform* child) {
    // A parent makes room for a few children at its first, so that objects moved between a few
    // holders during play (blades between the hands and the thrower) do not grow the list.
    if (children_.capacity() < kFirstChildCapacity) children_.reserve(kFirstChildCapacity);
    children_.push_back(child);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return; // would make a cycle
    // The world values must be read before the links change; afterwards they would follow the new
    // parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    object_->scene().OnReparent(*object_, parent_, parent);
    parent_ = parent;
    if (parent_) parent_->AddChild(this);
    dirty_ = false;
    MarkDirty();
    if (keepWorld) {
        Vec3 s = worldScale;
        if (parent_) {
            const Vec3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scale of 3 gives 2. An axis where the parent's
            // scale is zero keeps the world value, which avoids the division.
            for (int i = 0; i < 3; ++i)
                s[i] = ps[i] != 0.0f ? s[i] / ps[i] : s[i];
        }
        // Written straight to the field, since the two setters below mark the subtree dirty.
        localScale_ = s;
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    object_->OnParentChanged();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// For "Hand/Blade" the first pass takes the first child named Hand and the second looks for Blade
// under it; later children of the same name are not tried. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->object().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

} // namespace engine
