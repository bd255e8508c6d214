// The road's pieces, laid along the path.
#include "engine/fx/RoadRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/Codecs.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Object.h"

namespace engine {

TB_REGISTER_COMPONENT(RoadRenderer, 0)

void RoadRenderer::DescribeFields(Fields<RoadRenderer>& f) {
    f.Field("materials", &Renderer::materials);
    f.Field("width", &RoadRenderer::width);
    f.Field("kerbWidth", &RoadRenderer::kerbWidth);
    f.Field("pieceLength", &RoadRenderer::pieceLength);
    f.Field("overrun", &RoadRenderer::overrun);
    f.Field("kerbShade", &RoadRenderer::kerbShade);
    f.Field("fieldShade", &RoadRenderer::fieldShade);
    f.Field("fieldSize", &RoadRenderer::fieldSize);
}

namespace {

// The road's profile: slab and kerb heights and where they sit below the path.
constexpr float kSlabHeight = 0.3f, kSlabDrop = 0.15f;
// Heights relative to a level path: the slab spans -0.3 to 0, the kerbs -0.3 to 0.1, and the
// field's top lies at -0.5, below both.
constexpr float kKerbHeight = 0.4f, kKerbRise = 0.05f;
constexpr float kFieldHeight = 0.2f, kFieldDrop = 0.6f;
constexpr int kMaxPieces = 64;

RoadRenderer::Box MakeBox(const Mat4& model, RoadRenderer::Part part) {
    RoadRenderer::Box b;
    b.model = model;
    b.part = part;
    b.centre = Vec3(model[3]);
    // Half the diagonal of the unit box, through the matrix's axes.
    b.radius = 0.5f * glm::length(Vec3(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                       glm::length(Vec3(model[2]))));
    return b;
}

} // namespace

// The returned list is a cache that a later call may rebuild, so references to its boxes should
// not be kept across calls.
const std::vector<RoadRenderer::Box>& RoadRenderer::Boxes() const {
    const PathSpline* path = object().GetComponent<PathSpline>();
    if (!path) {
        boxes_.clear();
        builtFor_ = nullptr;
        return boxes_;
    }
    // shape() leaves out the two shades because no box depends on them; a new field that Build
    // reads must be added to it.
    if (path != builtFor_ || path->revision() != builtRevision_ || shape() != builtShape_) Build(*path);
    return boxes_;
}

void RoadRenderer::Build(const PathSpline& path) const {
    boxes_.clear();
    // The keys are stored before the early returns, so a path that is too short is not tried again
    // on each call.
    builtFor_ = &path;
    builtRevision_ = path.revision();
    builtShape_ = shape();
    if (path.pointCount() < 2) return;
    const float length = path.length();
    if (length < 0.1f) return;

    const PathSample mid = path.Evaluate(0.5f);
    boxes_.push_back(MakeBox(glm::translate(Mat4(1.0f), mid.position - mid.up * kFieldDrop) *
                                 glm::mat4_cast(mid.Rotation()) *
                                 glm::scale(Mat4(1.0f), Vec3(fieldSize, kFieldHeight, length + fieldSize)),
                             Part::Field));

    // A length of 20 with pieces of 8 gives 2 + 1 = 3 pieces of 6.67. The cap of 64 makes pieces
    // longer than pieceLength once the path exceeds 512.
    const int pieces = std::clamp(static_cast<int>(length / std::max(pieceLength, 0.01f)) + 1, 1, kMaxPieces);
    const float piece = length / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        // Samples the middle of each piece: 1/6, 1/2 and 5/6 for three pieces.
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        const PathSample s = path.Evaluate(f);
        const float extra = (i == 0 || i == pieces - 1) ? overrun : 0.0f;
        // The extra 0.05 makes neighbouring pieces overlap slightly instead of just touching.
        const float along = piece + 0.05f + extra;
        Vec3 centre = s.position - s.up * kSlabDrop;
        // In a road of several pieces, moving the centre by half the extra length puts all of it
        // beyond the end: an overrun of 6 moves it by 3.
        if (i == 0) centre -= s.forward * (extra * 0.5f);
        if (i == pieces - 1) centre += s.forward * (extra * 0.5f);
        Mat4 frame(1.0f);
        frame[0] = Vec4(s.right, 0.0f);
        frame[1] = Vec4(s.up, 0.0f);
        frame[2] = Vec4(s.forward, 0.0f);
        frame[3] = Vec4(centre, 1.0f);
        boxes_.push_back(
            MakeBox(frame * glm::scale(Mat4(1.0f), Vec3(width, kSlabHeight, along)), Part::Road));
        // Puts each kerb against the slab's edge: width 6 and kerb 0.3 give an offset of 3.15, so
        // it spans 3.0 to 3.3. The translation comes before the scale in the product so that the
        // offset stays in world units.
        for (float side : {-1.0f, 1.0f})
            boxes_.push_back(MakeBox(
                frame * glm::translate(Mat4(1.0f), Vec3(side * (width + kerbWidth) * 0.5f, kKerbRise, 0.0f)) *
                    glm::scale(Mat4(1.0f), Vec3(kerbWidth, kKerbHeight, along)),
                Part::Kerb));
    }
}

} // namespace engine
