// Draws the road under the path on its object: a slab `width` wide in pieces of about
// `pieceLength` that follow the curves, running on `overrun` past both ends, with a kerb along
// each side, and under it all a wide field fading into the fog. The road takes the colour of the
// first material; the kerbs and the field are the same colour shaded darker. The pieces are built
// from the path and rebuilt only when the path changes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/fx/Renderer.h"

namespace engine {

class PathSpline;

class RoadRenderer : public Renderer {
    TB_COMPONENT(RoadRenderer)
public:
    float width = 6.0f;
    float kerbWidth = 0.3f;
    float pieceLength = 8.0f;
    float overrun = 6.0f;
    float kerbShade = 0.7f;   // brightness of the kerbs relative to the road
    float fieldShade = 0.82f; // brightness of the field relative to the road
    float fieldSize = 200.0f; // how far the field reaches beyond the path, across and along

    static void DescribeFields(Fields<RoadRenderer>& f);

    enum class Part : uint8_t { Field, Road, Kerb };
    // One box of the road: its world matrix (a unit box scaled and placed) and a bounding sphere.
    struct Box {
        Mat4 model{1.0f};
        Vec3 centre{0.0f};
        float radius = 0.0f;
        Part part = Part::Road;
    };
    // The boxes for the path on this object (none without a path of some length), field first.
    const std::vector<Box>& Boxes() const;

private:
    void Build(const PathSpline& path) const;
    std::array<float, 5> shape() const { return {width, kerbWidth, pieceLength, overrun, fieldSize}; }

    mutable std::vector<Box> boxes_;
    mutable const PathSpline* builtFor_ = nullptr;
    mutable uint32_t builtRevision_ = 0;
    mutable std::array<float, 5> builtShape_{};
};

} // namespace engine
