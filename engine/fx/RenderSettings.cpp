/*
 * Copies the values authored on a RenderSettingsSource into its scene's RenderSettings, once, when
 * the component is created. Each source overwrites all six values, so with several in a scene the
 * last one created wins. The sky material is passed on as a pointer, so both refer to the same
 * asset.
 */
#include "engine/fx/RenderSettings.h"

#include "engine/data/Codecs.h"
#include "engine/fx/RenderSettingsSource.h"
#include "engine/scene/Scene.h"

namespace engine {

TB_REGISTER_COMPONENT(RenderSettingsSource, -500)

void RenderSettingsSource::DescribeFields(Fields<RenderSettingsSource>& f) {
    f.Field("fog", &RenderSettingsSource::fog);
    f.Field("fogColor", &RenderSettingsSource::fogColor);
    f.Field("fogStart", &RenderSettingsSource::fogStart);
    f.Field("fogEnd", &RenderSettingsSource::fogEnd);
    f.Field("skyMaterial", &RenderSettingsSource::skyMaterial);
    f.Field("ambientColor", &RenderSettingsSource::ambientColor);
}

RenderSettings& RenderSettings::Of(Scene& scene) {
    return scene.System<RenderSettings>();
}

void RenderSettingsSource::OnCreate() {
    RenderSettings& s = RenderSettings::Of(scene());
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
    s.skyMaterial = skyMaterial;
    s.ambientColor = ambientColor;
}

} // namespace engine
