/*
 * Registers the stick figure renderer and describes its proportions, its shadow and the material
 * list inherited from Renderer. The property block is not among the described fields, so colour
 * overrides have to be set through SetPropertyBlock.
 */
#include "engine/fx/StickFigureRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(StickFigureRenderer, 0)

void StickFigureRenderer::DescribeFields(Fields<StickFigureRenderer>& f) {
    f.Field("size", &StickFigureRenderer::size);
    f.Field("materials", &Renderer::materials);
    f.Field("headSize", &StickFigureRenderer::headSize);
    f.Field("bodyWidth", &StickFigureRenderer::bodyWidth);
    f.Field("limbWidth", &StickFigureRenderer::limbWidth);
    f.Field("legWidth", &StickFigureRenderer::legWidth);
    f.Field("shadowRadius", &StickFigureRenderer::shadowRadius);
    f.Field("shadowColor", &StickFigureRenderer::shadowColor);
}

} // namespace engine
