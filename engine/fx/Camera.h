// A perspective camera at its object's transform, looking along the object's forward axis. The
// main camera is the active camera whose object is tagged "MainCamera" (the first activated of
// them), else the first activated active camera. Active cameras list themselves with their scene,
// so finding the main one never walks the scene.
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

    static void DescribeFields(Fields<Camera>& f);

    static Camera* Main(const Scene& scene);

    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
