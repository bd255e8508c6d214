// Builders of the procedural meshes. Curved shapes are smooth-shaded, gems and blades faceted so
// that the toon light gives them crisp bands.
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends to a mesh it does not own. It keeps no state besides the reference, so several builders
// can add to one mesh in turn, as Cylinder does after Revolve.
class Builder {
public:
    explicit Builder(MeshData& m) : m_(m) {}

    // Returns the new vertex's index for use in Tri. Indices are 16 bits wide, which limits a mesh
    // to 65536 vertices; the largest built here, the saw disc, has 336.
    uint16_t Vertex(const Vec3& p, const Vec3& n) {
        m_.vertices.push_back({p, n});
        return static_cast<uint16_t>(m_.vertices.size() - 1);
    }
    void Tri(uint16_t a, uint16_t b, uint16_t c) {
        m_.indices.push_back(a);
        m_.indices.push_back(b);
        m_.indices.push_back(c);
    }
    // A flat triangle with its own vertices (faceted look), wound counter-clockwise seen from outside.
    void FlatTri(const Vec3& a, const Vec3& b, const Vec3& c) {
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle with practically no area has no direction to normalise, so it gets kUp
        // instead of a division by zero.
        n = len > 1e-8f ? n / len : kUp;
        Tri(Vertex(a, n), Vertex(b, n), Vertex(c, n));
    }
    // Corners go round the edge in order, and the split runs from a to c. Each half computes its
    // own normal, so the quad looks flat only if the four corners lie in one plane.
    void FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        FlatTri(a, b, c);
        FlatTri(a, c, d);
    }
    // An axis-aligned box between lo and hi.
    void Box(const Vec3& lo, const Vec3& hi) {
        Vec3 p[8];
        // Bit 0 of the corner number picks x, bit 1 y and bit 2 z: p[5] is (hi.x, lo.y, hi.z). The
        // faces below list these corners so that the cross product in FlatTri points outward.
        for (int i = 0; i < 8; ++i)
            p[i] = Vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        FlatQuad(p[0], p[2], p[3], p[1]); // -z
        FlatQuad(p[4], p[5], p[7], p[6]); // +z
        FlatQuad(p[0], p[4], p[6], p[2]); // -x
        FlatQuad(p[1], p[3], p[7], p[5]); // +x
        FlatQuad(p[0], p[1], p[5], p[4]); // -y
        FlatQuad(p[2], p[6], p[7], p[3]); // +y
    }

private:
    MeshData& m_;
};

// Rings of a surface of revolution around y: profile points (radius, y) with their 2D normals.
void Revolve(MeshData& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
    Builder b(m);
    const auto rings = profile.size();
    // Indices are counted from what the mesh already holds, so the surface can be added to a mesh
    // that is not empty.
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (size_t r = 0; r < rings; ++r) {
        // The last column repeats the first at the full turn, so the index arithmetic below needs
        // no wrap-around.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vec3 p(profile[r].x * ca, profile[r].y, profile[r].x * sa);
            Vec3 n(normals[r].x * ca, normals[r].y, normals[r].x * sa);
            b.Vertex(p, glm::length(n) > 0.0f ? glm::normalize(n) : kUp);
        }
    }
    const int stride = segments + 1;
    // Joins each ring to the next with two triangles per segment. With 18 segments the stride is
    // 19, so from base 0, r = 1 and s = 2 give i0 = 21, i1 = 22, j0 = 40 and j1 = 41. The
    // triangles face outward only if the profile runs from bottom to top, as those of all callers
    // do.
    for (size_t r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            auto i0 = static_cast<uint16_t>(base + r * stride + s);
            auto i1 = static_cast<uint16_t>(i0 + 1);
            auto j0 = static_cast<uint16_t>(i0 + stride);
            auto j1 = static_cast<uint16_t>(j0 + 1);
            b.Tri(i0, j0, i1);
            b.Tri(i1, j0, j1);
        }
    }
}

// On a sphere the unit profile point is also its normal, so only the position takes the radius and
// centerY. 12 rings and 18 segments give 13 x 19 = 247 vertices and 432 triangles; the low
// version's 6 and 8 give 63 and 96.
void Sphere(MeshData& m, float radius, float centerY, int rings, int segments) {
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float t = kPi * static_cast<float>(r) / static_cast<float>(rings); // 0 bottom .. pi top
        float y = -std::cos(t), x = std::sin(t);
        profile.push_back({x * radius, centerY + y * radius});
        normals.push_back({x, y});
    }
    Revolve(m, profile, normals, segments);
}

void Capsule(MeshData& m, float radius, float halfHeight, int segments, int cap) {
    std::vector<Vec2> profile, normals;
    // Height of the upper cap's centre; halfHeight includes the cap. For radius 0.5 and halfHeight
    // 1 the centres lie at -0.5 and 0.5, which makes the whole 2 tall.
    const float cy = halfHeight - radius;
    for (int r = 0; r <= cap; ++r) {
        float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(cap);
        profile.push_back({std::sin(t) * radius, -cy - std::cos(t) * radius});
        normals.push_back({std::sin(t), -std::cos(t)});
    }
    // The lower cap ends and the upper one starts on a full-radius ring with horizontal normals.
    // Revolve joins these two rings into the straight wall, so the wall needs no rings of its own
    // and the shading runs smoothly into the caps.
    for (int r = 0; r <= cap; ++r) {
        float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(cap);
        profile.push_back({std::cos(t) * radius, cy + std::sin(t) * radius});
        normals.push_back({std::cos(t), std::sin(t)});
    }
    Revolve(m, profile, normals, segments);
}

void Cylinder(MeshData& m, float radius, float halfHeight, int segments) {
    // Two rings with horizontal normals make the wall. The end discs cannot share its vertices,
    // since theirs point along y and the rim would lose its hard edge.
    Revolve(m, {{radius, -halfHeight}, {radius, halfHeight}}, {{1.0f, 0.0f}, {1.0f, 0.0f}}, segments);
    Builder b(m);
    for (int side = 0; side < 2; ++side) {
        float y = side ? halfHeight : -halfHeight;
        Vec3 n(0.0f, side ? 1.0f : -1.0f, 0.0f);
        uint16_t c = b.Vertex({0.0f, y, 0.0f}, n);
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            uint16_t v = b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
            // The first rim vertex has no predecessor to form a triangle with; from then on v - 1
            // is the previous one.
            if (s == 0) continue;
            // The same order of rim points faces up on one disc and down on the other, so the two
            // ends are wound in opposite ways.
            if (side)
                b.Tri(c, v, static_cast<uint16_t>(v - 1));
            else
                b.Tri(c, static_cast<uint16_t>(v - 1), v);
        }
    }
}

// A star-shaped outline in the xz plane extruded along y: top, bottom and side walls.
void ExtrudeOutline(MeshData& m, const std::vector<Vec2>& outline, float thickness, float bevel) {
    Builder b(m);
    const float h = thickness * 0.5f;
    const size_t n = outline.size();
    // The mean of the points is the hub of both faces. Each edge must be visible from it, and the
    // outline must go round by increasing angle from x towards z, or faces overlap or turn inside
    // out.
    Vec2 centre(0.0f);
    for (const Vec2& p : outline)
        centre += p;
    centre /= static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& p = outline[i];
        const Vec2& q = outline[(i + 1) % n];
        // The faces rise towards the centre (a bevelled edge catches the light).
        Vec3 ct(centre.x, h + bevel, centre.y), cb(centre.x, -h - bevel, centre.y);
        Vec3 pt(p.x, h, p.y), qt(q.x, h, q.y), pb(p.x, -h, p.y), qb(q.x, -h, q.y);
        b.FlatTri(ct, qt, pt);
        b.FlatTri(cb, pb, qb);
        // An edge yields four flat triangles with the two above, 12 vertices in all: an
        // eight-point star comes to 96.
        b.FlatQuad(pb, pt, qt, qb);
    }
}

// Alternates tips at outer with notches at inner, at equal steps of pi / points: 45 degrees for
// four points. The twist turns only the notches, which sweeps the tips to one side; it must stay
// below one step (0.25 against 0.785 here) to keep the points in angular order.
std::vector<Vec2> StarOutline(int points, float outer, float inner, float twist) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        if (i % 2 == 1) a += twist;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

void Blade(MeshData& m, int variant) {
    switch (variant) {
    case 0: // four-pointed throwing star
        ExtrudeOutline(m, StarOutline(4, 0.5f, 0.14f, 0.25f), 0.06f, 0.03f);
        break;
    case 1: // six-pointed star
        ExtrudeOutline(m, StarOutline(6, 0.5f, 0.22f, 0.15f), 0.06f, 0.03f);
        break;
    case 2: { // saw disc with many small teeth
        std::vector<Vec2> o;
        const int teeth = 14;
        for (int i = 0; i < teeth * 2; ++i) {
            float a = kPi * static_cast<float>(i) / static_cast<float>(teeth);
            float r = (i % 2 == 0) ? 0.5f : 0.4f;
            o.push_back({r * std::cos(a), r * std::sin(a)});
        }
        ExtrudeOutline(m, o, 0.05f, 0.02f);
        break;
    }
    case 3: { // double crescent (two curved hooks)
        std::vector<Vec2> o;
        const int steps = 10;
        // The second side is the first turned by half a circle through the sign s, so the angles
        // go on rising: 0.15 pi to 0.85 pi, then 1.15 pi to 1.85 pi. The radius swells from 0.18
        // at the ends of each side to 0.5 in its middle.
        for (int side = 0; side < 2; ++side) {
            float s = side ? -1.0f : 1.0f;
            for (int i = 0; i <= steps; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(steps);
                float a = kPi * (0.15f + 0.7f * t);
                float r = 0.18f + 0.32f * std::sin(kPi * t);
                o.push_back({s * r * std::cos(a), s * r * std::sin(a)});
            }
        }
        ExtrudeOutline(m, o, 0.07f, 0.03f);
        break;
    }
    default: { // three swept hook blades
        std::vector<Vec2> o;
        // Each blade adds a root, a tip and a back point at 0, 0.35 and 0.75 radians from its base
        // angle. The next base is 2.09 further on, so the outline stays in angular order.
        for (int k = 0; k < 3; ++k) {
            float base = 2.0f * kPi * static_cast<float>(k) / 3.0f;
            o.push_back({0.15f * std::cos(base), 0.15f * std::sin(base)});
            o.push_back({0.52f * std::cos(base + 0.35f), 0.52f * std::sin(base + 0.35f)});
            o.push_back({0.32f * std::cos(base + 0.75f), 0.32f * std::sin(base + 0.75f)});
        }
        ExtrudeOutline(m, o, 0.07f, 0.03f);
        break;
    }
    }
}

void Diamond(MeshData& m) {
    // Brilliant-cut gem: a flat table on top, a crown ring and a pointed pavilion.
    Builder b(m);
    const int sides = 8;
    const float crownR = 0.5f, tableR = 0.28f, crownY = 0.12f, tableY = 0.3f, tipY = -0.5f;
    // Each of the eight sides is one wedge: a table triangle, a crown quad and a pavilion triangle
    // down to the tip. Every facet has its own vertices, 12 per wedge and 96 in all.
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.0f * kPi * static_cast<float>(i) / sides;
        float a1 = 2.0f * kPi * static_cast<float>(i + 1) / sides;
        Vec3 c0(crownR * std::cos(a0), crownY, crownR * std::sin(a0));
        Vec3 c1(crownR * std::cos(a1), crownY, crownR * std::sin(a1));
        Vec3 t0(tableR * std::cos(a0), tableY, tableR * std::sin(a0));
        Vec3 t1(tableR * std::cos(a1), tableY, tableR * std::sin(a1));
        b.FlatTri({0.0f, tableY, 0.0f}, t1, t0);
        b.FlatQuad(c0, t0, t1, c1);
        b.FlatTri(c0, c1, {0.0f, tipY, 0.0f});
    }
}

void GateFrame(MeshData& m) {
    // Two posts and a lintel around a 2 wide, 2 tall opening, standing on y = 0 in the xy plane.
    Builder b(m);
    const float post = 0.12f, depth = 0.12f;
    b.Box({-1.0f - post, 0.0f, -depth}, {-1.0f, 2.0f, depth});
    b.Box({1.0f, 0.0f, -depth}, {1.0f + post, 2.0f, depth});
    // The lintel spans both posts and starts at y = 2, where they end, so the boxes touch without
    // overlapping.
    b.Box({-1.0f - post, 2.0f, -depth}, {1.0f + post, 2.0f + post, depth});
}

void ComputeBounds(MeshData& m) {
    if (m.vertices.empty()) return;
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that does not reach
    // it. An empty mesh keeps its zero bounds.
    m.boundsMin = m.boundsMax = m.vertices[0].position;
    for (const MeshVertex& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
}

struct NamedKind {
    const char* name;
    MeshKind kind;
};
// Order matters: MeshKindName returns the first entry of a kind, so the main name must stand
// before its aliases, "Box" before "Cube". A kind without an entry would be reported as "Box".
constexpr NamedKind kNames[] = {
    {"Box", MeshKind::Box},
    {"Sphere", MeshKind::Sphere},
    {"Capsule", MeshKind::Capsule},
    {"Cylinder", MeshKind::Cylinder},
    {"Plane", MeshKind::Plane},
    {"Quad", MeshKind::Quad},
    {"Diamond", MeshKind::Diamond},
    {"GateFrame", MeshKind::GateFrame},
    {"Blade0", MeshKind::Blade0},
    {"Blade1", MeshKind::Blade1},
    {"Blade2", MeshKind::Blade2},
    {"Blade3", MeshKind::Blade3},
    {"Blade4", MeshKind::Blade4},
    {"Cube", MeshKind::Box},
    {"Gate", MeshKind::GateFrame},
    {"Blade", MeshKind::Blade0},
    {"Gem", MeshKind::Diamond},
    {"SphereLow", MeshKind::SphereLow},
    {"CapsuleLow", MeshKind::CapsuleLow},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

MeshKind MeshKindFromName(std::string_view name, bool* known) {
    for (const NamedKind& n : kNames) {
        if (EqualsNoCase(name, n.name)) {
            if (known) *known = true;
            return n.kind;
        }
    }
    // Lets the caller tell a name that really means Box from the fallback.
    if (known) *known = false;
    return MeshKind::Box;
}

const char* MeshKindName(MeshKind kind) {
    for (const NamedKind& n : kNames)
        if (n.kind == kind) return n.name;
    return "Box";
}

MeshData BuildMesh(MeshKind kind) {
    MeshData m;
    // The builder and the shape functions append to the same m, so either can serve a case.
    Builder b(m);
    switch (kind) {
    case MeshKind::Box:
        b.Box(Vec3(-0.5f), Vec3(0.5f));
        break;
    case MeshKind::Sphere:
        Sphere(m, 0.5f, 0.0f, 12, 18);
        break;
    case MeshKind::Capsule:
        Capsule(m, 0.5f, 1.0f, 14, 6);
        break;
    case MeshKind::SphereLow:
        // Same radius as the full sphere, so swapping one for the other does not change the size.
        Sphere(m, 0.5f, 0.0f, 6, 8);
        break;
    case MeshKind::CapsuleLow:
        Capsule(m, 0.5f, 1.0f, 7, 2);
        break;
    case MeshKind::Cylinder:
        Cylinder(m, 0.5f, 1.0f, 18);
        break;
    case MeshKind::Plane:
        b.FlatQuad({-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f});
        break;
    case MeshKind::Quad:
        b.FlatQuad({-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f});
        break;
    case MeshKind::Diamond:
        Diamond(m);
        break;
    case MeshKind::GateFrame:
        GateFrame(m);
        break;
    case MeshKind::Blade0:
    case MeshKind::Blade1:
    case MeshKind::Blade2:
    case MeshKind::Blade3:
    case MeshKind::Blade4:
        // The variant is the distance from Blade0, so the five blade values must stay consecutive
        // in the enum. Blade4 gives 4, which Blade handles in its default case.
        Blade(m, static_cast<int>(kind) - static_cast<int>(MeshKind::Blade0));
        break;
    // Count is no shape and yields an empty mesh.
    case MeshKind::Count:
        break;
    }
    // Runs after the switch, when the vertices are complete.
    ComputeBounds(m);
    return m;
}

} // namespace engine::render
