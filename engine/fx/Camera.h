// A perspective camera at its object's transform, looking along the object's forward axis. The
// main camera is the first active camera whose object is tagged "MainCamera", else the first
// active camera.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
    TB_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};

    static void DescribeFields(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView);
        f.Field("nearClip", &Camera::nearClip);
        f.Field("farClip", &Camera::farClip);
        f.Field("clearColor", &Camera::clearColor);
    }

    static Camera* Main(Scene& scene);
};

} // namespace engine
