/*
 * Turns a camera's placement into matrices, and those matrices and the fog into a visibility test
 * for bounding spheres. MakeCamera derives the axes and has ViewMatrix build the view. The
 * ViewVolume constructor extracts six planes from projection * view, and Sees reads only what was
 * stored then, so a moved camera needs a new ViewVolume.
 */
#include "engine/render/View.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

Mat4 ViewMatrix(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& forward) {
    Mat4 world(1.0f);
    world[0] = Vec4(right, 0.0f);
    world[1] = Vec4(up, 0.0f);
    world[2] = Vec4(forward, 0.0f);
    world[3] = Vec4(position, 1.0f);
    // A point 5 units ahead leaves the inverse at z = 5 and the scale at z = -5.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

CameraParams MakeCamera(const Vec3& eye, const Vec3& target, float fov, float aspect, float nearPlane,
                        float farPlane) {
    CameraParams c;
    c.position = eye;
    c.forward = glm::normalize(target - eye);
    // The viewing direction must not be parallel to kUp, or this cross product is zero and has no
    // direction.
    c.right = glm::normalize(glm::cross(kUp, c.forward));
    c.up = glm::cross(c.forward, c.right);
    c.view = ViewMatrix(c.position, c.right, c.up, c.forward);
    c.projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
    return c;
}

ViewVolume::ViewVolume(const CameraParams& camera, const Environment& environment)
    : eye_(camera.position), fogEnd_(environment.fogEnd), fog_(environment.fog) {
    // The clip-space planes of the view-projection matrix: row 3 plus or minus rows 0, 1, 2.
    const Mat4 m = camera.projection * camera.view;
    // glm indexes columns first, so a row takes one component from each column.
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<size_t>(axis * 2)] = w + row(axis);
        planes_[static_cast<size_t>(axis * 2 + 1)] = w - row(axis);
    }
    for (Vec4& p : planes_) {
        const float len = glm::length(Vec3(p));
        if (len > 1e-12f) p /= len;
    }
}

bool ViewVolume::Sees(const Vec3& centre, float radius) const {
    // Unit normals make this a distance: with radius 2, a centre 1.5 outside a plane passes and
    // one 2.5 outside fails.
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    if (fog_) {
        // Fog is linear up to its end and opaque beyond: a sphere wholly past it is fog coloured.
        const float reach = fogEnd_ + radius;
        const Vec3 d = centre - eye_;
        if (glm::dot(d, d) > reach * reach) return false;
    }
    return true;
}

} // namespace engine::render
