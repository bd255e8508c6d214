// Placement of a scene object: local position, rotation (quaternion) and scale relative to the
// parent, and the parent/children links of the scene tree. World values are derived and cached;
// any local change marks the subtree's cache dirty.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/scene/Forward.h"

namespace engine {

class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    const Mat4& localToWorld() const;
    // Changes whenever localToWorld() computes a new matrix: what was made from the matrix is
    // still good while it reads the same.
    uint32_t worldVersion() const {
        localToWorld();
        return worldVersion_;
    }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& eulerDegrees); // local rotation by the given Euler angles
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);

    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorld the world placement stays, otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
    const PoolVector<Transform*>& children() const { return children_; }
    // Room for n children, for parents that take and give back children during play (hands that
    // hold blades), so that a frame never grows the list.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    int siblingIndex() const;
    // Finds a descendant by a '/'-separated path of names ("Hand/Blade").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

private:
    friend class Scene;
    void MarkDirty() const;

    static constexpr size_t kFirstChildCapacity = 4;
    void AddChild(Transform* child);

    // The tree's links first: the walks of the tree read nothing else.
    Object* object_;
    Transform* parent_ = nullptr;
    PoolVector<Transform*> children_;
    mutable bool dirty_ = true;
    mutable uint32_t worldVersion_ = 0; // counts the recomputations of world_
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = IdentityQuat();
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
};

} // namespace engine
