// What the view volume lets through: spheres inside the view and nearer than the fog's end; not
// those behind the camera, beside the view or wholly past the fog (unless there is no fog).
#include <gtest/gtest.h>

#include "engine/render/View.h"

namespace {

using engine::Vec3;
using engine::render::Environment;
using engine::render::MakeCamera;
using engine::render::ViewVolume;

TEST(ViewVolumeTest, SeesWhatIsInFrontInsideTheViewAndShortOfTheFogEnd) {
    // At the origin looking along +z, 60 degrees high, square, fog ending at 100.
    const auto camera = MakeCamera(Vec3(0.0f), {0.0f, 0.0f, 1.0f}, 60.0f, 1.0f, 0.3f, 1000.0f);
    Environment fog;
    fog.fog = true;
    fog.fogStart = 30.0f;
    fog.fogEnd = 100.0f;
    Environment clear = fog;
    clear.fog = false;

    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        bool seenInFog, seenClear;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true, true},
        {"behind", {0, 0, -10}, 0.5f, false, false},
        {"behind but reaching past the camera", {0, 0, -1}, 2.0f, true, true},
        {"far to the left", {-40, 0, 10}, 1.0f, false, false},
        {"far to the right", {40, 0, 10}, 1.0f, false, false},
        {"above the view", {0, 40, 10}, 1.0f, false, false},
        {"straddling the left edge", {-6.2f, 0, 10}, 1.0f, true, true},
        {"past the fog end", {0, 0, 150}, 2.0f, false, true},
        {"straddling the fog end", {0, 0, 101}, 2.0f, true, true},
        {"past the far plane", {0, 0, 1200}, 2.0f, false, false},
    };
    const ViewVolume inFog(camera, fog), inClear(camera, clear);
    for (const Case& c : cases) {
        EXPECT_EQ(inFog.Sees(c.centre, c.radius), c.seenInFog) << c.what << " (fog)";
        EXPECT_EQ(inClear.Sees(c.centre, c.radius), c.seenClear) << c.what << " (no fog)";
    }
}

} // namespace
