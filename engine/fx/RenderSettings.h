// The look of a scene as a whole: fog (colour and distance range), the sky material and the
// ambient light. One per scene, reached with RenderSettings::Of(scene); a RenderSettingsSource
// component authors its starting values.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Material;

class RenderSettings : public SceneSystem {
public:
    static RenderSettings& Of(Scene& scene);

    bool fog = true;
    Color fogColor{0.75f, 0.85f, 1.0f, 1.0f};
    float fogStart = 30.0f; // world units from the camera
    float fogEnd = 120.0f;
    Material* skyMaterial = nullptr;
    Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};
};

} // namespace engine
