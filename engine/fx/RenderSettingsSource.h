// Authors a scene's render settings: on creation its values are copied into the scene's
// RenderSettings. Later changes go to RenderSettings::Of(scene) directly.
#pragma once

#include "engine/fx/Material.h"
#include "engine/fx/RenderSettings.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSettingsSource : public Component {
    TB_COMPONENT(RenderSettingsSource)
public:
    bool fog = true;
    Color fogColor{0.75f, 0.85f, 1.0f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
    Material* skyMaterial = nullptr;
    Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};

    static void DescribeFields(Fields<RenderSettingsSource>& f);

    void OnCreate() override;
};

} // namespace engine
