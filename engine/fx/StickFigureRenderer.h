// Draws its object's character as a stick figure in the pose of the object's animator (standing
// without one): a head, a body and six-part limbs joined at the solved joints, `size` scaling the
// figure before the transform, and a soft round shadow on the ground under the pelvis. The
// thicknesses and the shadow are the figure's look; colours come from the materials and the
// property block as for any renderer.
#pragma once

#include "engine/fx/Renderer.h"

namespace engine {

class StickFigureRenderer : public Renderer {
    TB_COMPONENT(StickFigureRenderer)
public:
    Vec3 size{1.0f, 1.0f, 1.0f};
    float headSize = 0.364f; // diameter of the head
    float bodyWidth = 0.17f; // the spine from pelvis to neck
    float limbWidth = 0.13f; // collar and hip bones, upper arms and forearms
    float legWidth = 0.143f; // thighs and shins
    float shadowRadius = 0.45f;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.28f};

    static void DescribeFields(Fields<StickFigureRenderer>& f);
};

} // namespace engine
