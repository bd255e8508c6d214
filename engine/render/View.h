// The camera's view of a frame: the view and projection matrices of a placed camera, and the
// volume a bounding sphere must touch to be drawn at all (inside the view, in front of the
// camera, and nearer than the end of the fog, past which everything is the fog's colour).
#pragma once

#include <array>

#include "engine/render/DrawList.h"

namespace engine::render {

// The engine's axes are left-handed (+x right, +y up, +z forward); GL's eye space looks down -z.
// The view matrix is the inverse of the camera's placement followed by a flip of z, which mirrors
// the winding of triangles: the renderer treats clockwise as front-facing.
Mat4 ViewMatrix(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& forward);

// Perspective camera looking from eye to target (the test picture and scenes without a camera).
CameraParams MakeCamera(const Vec3& eye, const Vec3& target, float fovDegrees, float aspect, float nearPlane,
                        float farPlane);

class ViewVolume {
public:
    ViewVolume() = default;
    ViewVolume(const CameraParams& camera, const Environment& environment);

    // Whether any part of the sphere can show in the frame.
    bool Sees(const Vec3& centre, float radius) const;

private:
    std::array<Vec4, 6> planes_{}; // inward normals (xyz) and offsets (w), normalised
    Vec3 eye_{0.0f};
    float fogEnd_ = 0.0f;
    bool fog_ = false;
};

} // namespace engine::render
