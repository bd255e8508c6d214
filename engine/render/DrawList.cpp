// Building a frame's draw list: material deduplication, gathering instances by batch and the
// ribbon and quad geometry of lines, billboards and UI.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

// Only capacity is set aside here; buckets_ starts empty and gains its buckets in AddMesh.
DrawList::DrawList() {
    constexpr size_t kBatches = 64, kInstances = 512;
    batches.reserve(kBatches);
    order_.reserve(kBatches);
    instances.reserve(kInstances);
}

// Vectors keep their capacity, so refilling them seldom allocates. Camera, environment and
// viewport stay as they were. bucketOf_ is emptied along with materials because its rows are
// indexed by material.
void DrawList::Clear() {
    materials.clear();
    instances.clear();
    batches.clear();
    lineVertices.clear();
    worldVertices.clear();
    uiVertices.clear();
    ClearBuckets();
    bucketOf_.clear();
}

Color WithBrightness(const Color& c, float value) {
    const float v = std::max({c.r, c.g, c.b});
    // Near black has no usable hue and would make the division blow up, so the result is a grey of
    // the wanted brightness.
    if (v <= 1e-4f) return {value, value, value, c.a};
    // One factor for all three channels keeps their ratios: {0.2, 0.4, 0.1} at value 0.8 gives k =
    // 2 and {0.4, 0.8, 0.2}.
    const float k = value / v;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

ToonColors ToonColors::FromMain(const Color& main) {
    ToonColors c;
    c.main = main;
    c.highlight = main;
    // Blue is darkened less than red and green, so shadows lean cool: white gives {0.62, 0.62,
    // 0.68}.
    c.shadow = {main.r * 0.62f, main.g * 0.62f, main.b * 0.68f, main.a};
    c.rim = {1.0f, 1.0f, 1.0f, 0.0f};
    return c;
}

void DrawList::AddMesh(MeshKind mesh, const ShadeParams& material, const Mat4& model, const ToonColors& c) {
    uint32_t index = 0;
    // Few distinct materials per frame: a backwards linear search finds the recent one first.
    size_t i = materials.size();
    // When nothing matches, or the list is empty, the last decrement wraps i to the largest
    // size_t, which is the "not found" value tested below.
    while (i-- > 0) {
        if (materials[i] == material) break;
    }
    if (i == static_cast<size_t>(-1)) {
        materials.push_back(material);
        index = static_cast<uint32_t>(materials.size() - 1);
        // Adds a row of kMeshKindCount empty slots for the new material; rows of earlier materials
        // keep their bucket numbers.
        bucketOf_.resize(materials.size() * kMeshKindCount, -1);
    } else {
        index = static_cast<uint32_t>(i);
    }
    int32_t& slot = bucketOf_[index * kMeshKindCount + static_cast<uint32_t>(mesh)];
    if (slot < 0) {
        // Buckets left from earlier frames are reused with their capacity; a new one is made only
        // when all are taken.
        if (bucketsUsed_ == buckets_.size()) {
            // Room for a crowd from the start: a bucket then seldom grows in the middle of a level.
            constexpr size_t kBucketRoom = 64;
            buckets_.emplace_back().instances.reserve(kBucketRoom);
        }
        slot = static_cast<int32_t>(bucketsUsed_++);
        // The mesh sits above the low 24 bits and the material index within them: mesh 2 with
        // material 5 gives 0x02000005. Finish unpacks it the same way, so material indices must
        // stay below 2^24.
        buckets_[static_cast<size_t>(slot)].key = (static_cast<uint32_t>(mesh) << 24) | index;
    }
    buckets_[static_cast<size_t>(slot)].instances.push_back({model, c.main, c.highlight, c.shadow, c.rim});
}

void DrawList::Finish() {
    // Only the batches are put in order (opaque materials first, then by mesh and material); the
    // instances inside each stay in the order they were added.
    order_.resize(bucketsUsed_);
    for (size_t b = 0; b < bucketsUsed_; ++b)
        order_[b] = static_cast<uint32_t>(b);
    // Each mesh and material pair has one bucket, so keys never tie and the order is the same for
    // the same input, although std::sort is not stable.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const uint32_t ka = buckets_[a].key, kb = buckets_[b].key;
        const bool ta = materials[ka & 0xFFFFFFu].transparent, tb = materials[kb & 0xFFFFFFu].transparent;
        if (ta != tb) return tb;
        return ka < kb;
    });
    instances.clear();
    batches.clear();
    for (uint32_t b : order_) {
        const Bucket& bucket = buckets_[b];
        MeshBatch batch;
        batch.mesh = static_cast<MeshKind>(bucket.key >> 24);
        batch.material = bucket.key & 0xFFFFFFu;
        // Taken before the append, so it marks where this batch starts: buckets of 3 and 2
        // instances give ranges starting at 0 and 3.
        batch.firstInstance = static_cast<uint32_t>(instances.size());
        batch.instanceCount = static_cast<uint32_t>(bucket.instances.size());
        batches.push_back(batch);
        instances.insert(instances.end(), bucket.instances.begin(), bucket.instances.end());
    }
    // The buckets are empty from here on, so a second Finish without new AddMesh calls would leave
    // no batches.
    ClearBuckets();
}

void DrawList::ClearBuckets() {
    for (size_t b = 0; b < bucketsUsed_; ++b)
        buckets_[b].instances.clear();
    bucketsUsed_ = 0;
    // Bucket numbers are handed out again from 0, so a stale slot would send instances to a bucket
    // now keyed to another mesh or material.
    std::fill(bucketOf_.begin(), bucketOf_.end(), -1);
}

// Reads camera.position and camera.right, so the camera must be set before lines are added.
void DrawList::AddLine(const Vec3* points, size_t count, float width, const Color& start, const Color& end) {
    // A single point has no direction, and count - 1 would be a zero divisor in the colour step
    // below.
    if (count < 2) return;
    const float half = width * 0.5f;
    auto lerp = [&](float t) {
        return Color{Lerp(start.r, end.r, t), Lerp(start.g, end.g, t), Lerp(start.b, end.b, t),
                     Lerp(start.a, end.a, t)};
    };
    Vec3 prevL{0.0f}, prevR{0.0f};
    Color prevC = start;
    for (size_t i = 0; i < count; ++i) {
        // Side direction: perpendicular to the segment and to the view ray, averaged at joints.
        Vec3 dir;
        if (i == 0)
            dir = points[1] - points[0];
        else if (i + 1 == count)
            dir = points[i] - points[i - 1];
        else
            dir = points[i + 1] - points[i - 1];
        Vec3 toCam = camera.position - points[i];
        Vec3 side = glm::cross(dir, toCam);
        float len = glm::length(side);
        // The cross product vanishes when the line points straight at the camera or the
        // neighbouring points coincide; the camera's right axis then keeps the ribbon at its
        // width.
        side = len > 1e-6f ? side * (half / len) : camera.right * half;
        Vec3 l = points[i] - side, r = points[i] + side;
        // The blend follows the point's index, not the distance covered: the middle one of three
        // points gets the halfway colour wherever it lies.
        Color c = lerp(static_cast<float>(i) / static_cast<float>(count - 1));
        // Each segment starts from the previous point's edge pair, so joints have no gaps; three
        // points give two segments, 12 vertices.
        if (i > 0) {
            lineVertices.push_back({prevL, prevC});
            lineVertices.push_back({prevR, prevC});
            lineVertices.push_back({r, c});
            lineVertices.push_back({prevL, prevC});
            lineVertices.push_back({r, c});
            lineVertices.push_back({l, c});
        }
        prevL = l;
        prevR = r;
        prevC = c;
    }
}

void DrawList::AddWorldQuad(const Vec3& c, const Vec3& hr, const Vec3& hu, const Vec4& uv,
                            const Color& color) {
    // v grows down the texture while hu points up, so the lower corners take uv.w and the upper
    // ones uv.y.
    QuadVertex a{c - hr - hu, {uv.x, uv.w}, color};
    QuadVertex b{c + hr - hu, {uv.z, uv.w}, color};
    QuadVertex d{c + hr + hu, {uv.z, uv.y}, color};
    QuadVertex e{c - hr + hu, {uv.x, uv.y}, color};
    worldVertices.insert(worldVertices.end(), {a, b, d, a, d, e});
}

void DrawList::AddBillboard(const Vec3& centre, Vec2 size, float rotation, const Vec4& uv,
                            const Color& color) {
    float cs = std::cos(rotation), sn = std::sin(rotation);
    // Turns the camera's axes within the view plane: at a quarter turn r lies along camera.up and
    // u along minus camera.right. Sizes are halved because AddWorldQuad takes half-axes.
    Vec3 r = (camera.right * cs + camera.up * sn) * (size.x * 0.5f);
    Vec3 u = (camera.up * cs - camera.right * sn) * (size.y * 0.5f);
    AddWorldQuad(centre, r, u, uv, color);
}

void DrawList::AddUiQuad(Vec2 mn, Vec2 mx, const Vec4& uv, const Color& color) {
    QuadVertex a{{mn.x, mn.y, 0.0f}, {uv.x, uv.y}, color};
    QuadVertex b{{mx.x, mn.y, 0.0f}, {uv.z, uv.y}, color};
    QuadVertex d{{mx.x, mx.y, 0.0f}, {uv.z, uv.w}, color};
    QuadVertex e{{mn.x, mx.y, 0.0f}, {uv.x, uv.w}, color};
    // UiStartsWithOpaqueFill recognises a quad by this vertex order and by z = 0, so change them
    // together.
    uiVertices.insert(uiVertices.end(), {a, b, d, a, d, e});
}

void DrawList::AddUiQuadRotated(Vec2 c, Vec2 h, float rotation, const Vec4& uv, const Color& color) {
    float cs = std::cos(rotation), sn = std::sin(rotation);
    auto at = [&](float x, float y) {
        // Screen y points down, so a positive rotation turns counter-clockwise on screen.
        return Vec3(c.x + x * cs + y * sn, c.y - x * sn + y * cs, 0.0f);
    };
    // Corners go in AddUiQuad's order, and rotation 0 gives the same quad as c - h to c + h. At a
    // quarter turn the point (h.x, 0) lands at (c.x, c.y - h.x), straight up on screen.
    QuadVertex a{at(-h.x, -h.y), {uv.x, uv.y}, color};
    QuadVertex b{at(h.x, -h.y), {uv.z, uv.y}, color};
    QuadVertex d{at(h.x, h.y), {uv.z, uv.w}, color};
    QuadVertex e{at(-h.x, h.y), {uv.x, uv.w}, color};
    uiVertices.insert(uiVertices.end(), {a, b, d, a, d, e});
}

bool DrawList::UiStartsWithOpaqueFill(const Vec4& opaqueUv, Vec2 size) const {
    if (uiVertices.size() < 6) return false;
    for (size_t i = 0; i < 6; ++i) {
        const QuadVertex& v = uiVertices[i];
        if (v.color.a < 1.0f || v.position.z != 0.0f) return false;
        // Testing the corners is enough, since uv interpolated between them stays inside the same
        // rectangle.
        if (v.uv.x < opaqueUv.x || v.uv.x > opaqueUv.z || v.uv.y < opaqueUv.y || v.uv.y > opaqueUv.w)
            return false;
    }
    // AddUiQuad's corners: a top left, b top right, d bottom right, e bottom left; a, b, d, a, d, e.
    const Vec3 &a = uiVertices[0].position, &b = uiVertices[1].position, &d = uiVertices[2].position,
               &e = uiVertices[5].position;
    if (uiVertices[3].position != a || uiVertices[4].position != d) return false;
    // Exact comparison works because AddUiQuad copies the same min and max values into its
    // corners; a tilted quad fails it.
    const bool rectangle = b.y == a.y && d.x == b.x && e.x == a.x && e.y == d.y;
    // Overhang is fine, a gap is not: for 540 x 960, a quad from (-5, 0) to (540, 960) covers, one
    // starting at x = 1 does not.
    return rectangle && a.x <= 0.0f && a.y <= 0.0f && d.x >= size.x && d.y >= size.y;
}

int DrawList::PlannedDrawCalls() const {
    // The 1 is the sky. Batches exist only after Finish, so call this later: 5 batches with lines
    // and UI but no world quads give 8.
    int calls = 1 + static_cast<int>(batches.size());
    if (!lineVertices.empty()) ++calls;
    if (!worldVertices.empty()) ++calls;
    if (!uiVertices.empty()) ++calls;
    return calls;
}

} // namespace engine::render
