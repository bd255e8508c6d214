// The main camera: the tagged one wins over any other, else the first activated; a camera that
// stops being active drops out until it is active again.
#include <gtest/gtest.h>

#include "engine/fx/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace {

TEST(CameraTest, MainIsTheTaggedActiveCameraElseTheFirstActivated) {
    engine::Scene scene;
    EXPECT_EQ(engine::Camera::Main(scene), nullptr);
    engine::Object& a = scene.CreateObject("A");
    engine::Object& b = scene.CreateObject("B");
    engine::Object& tagged = scene.CreateObject("Tagged");
    tagged.SetTag("MainCamera");
    auto* ca = a.AddComponent<engine::Camera>();
    auto* cb = b.AddComponent<engine::Camera>();
    auto* ct = tagged.AddComponent<engine::Camera>();
    scene.Start();

    struct Step {
        const char* what;
        engine::Object* toggle;
        bool active;
        engine::Camera* main;
    };
    const Step steps[] = {
        {"the tagged camera wins", nullptr, true, ct},
        {"without it, the first activated", &tagged, false, ca},
        {"the next one when that goes", &a, false, cb},
        {"none active", &b, false, nullptr},
        {"one back", &a, true, ca},
        {"the tagged one back", &tagged, true, ct},
    };
    for (const Step& s : steps) {
        if (s.toggle) s.toggle->SetActive(s.active);
        EXPECT_EQ(engine::Camera::Main(scene), s.main) << s.what;
    }
    ct->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(scene), ca) << "a disabled camera is not the main one";
}

} // namespace
