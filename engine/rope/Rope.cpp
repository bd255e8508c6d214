#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Codecs.h"
#include "engine/rope/RopeConnection.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

TB_REGISTER_COMPONENT(Rope, 0)

void Rope::DescribeFields(Fields<Rope>& f) {
    f.Field("start", &Rope::start);
    f.Field("length", &Rope::length);
    f.Field("particleCount", &Rope::particleCount);
    f.Field("stiffness", &Rope::stiffness);
    f.Field("iterations", &Rope::iterations);
    f.Field("gravity", &Rope::gravity);
    f.Field("damping", &Rope::damping);
    f.Field("width", &Rope::width);
    f.Field("color", &Rope::color);
}

void Rope::OnCreate() {
    connection_ = object().GetComponent<RopeConnection>();
    particleCount = std::max(particleCount, 2);
    positions_.assign(static_cast<size_t>(particleCount), Vec3(0.0f));
    previous_.assign(static_cast<size_t>(particleCount), Vec3(0.0f));
}

void Rope::OnActivate() {
    if (!connection_) connection_ = object().GetComponent<RopeConnection>();
    ResetParticles();
    scene().System<RopeSystem>().Add(*this);
}

void Rope::OnDeactivate() {
    scene().System<RopeSystem>().Remove(*this);
}

float Rope::segmentLength() const {
    return positions_.size() > 1 ? length / static_cast<float>(positions_.size() - 1) : 0.0f;
}

Vec3 Rope::StartPoint() const {
    return start ? start->position() : transform().position();
}

bool Rope::EndPoint(Vec3& out) const {
    if (!connection_ || !connection_->target) return false;
    out = connection_->target->position();
    return true;
}

void Rope::ResetParticles() {
    const Vec3 a = StartPoint();
    Vec3 b;
    if (!EndPoint(b)) b = a + glm::normalize(gravity + Vec3(0.0f, -1e-6f, 0.0f)) * length;
    const size_t n = positions_.size();
    for (size_t i = 0; i < n; ++i) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        positions_[i] = previous_[i] = glm::mix(a, b, t);
    }
}

void Rope::Simulate(float dt) {
    if (positions_.size() < 2 || dt <= 0.0f) return;
    const int steps = std::min(kMaxSteps, static_cast<int>(std::ceil(dt / kStep - 1e-4f)));
    const float h = dt / static_cast<float>(std::max(steps, 1));
    for (int s = 0; s < std::max(steps, 1); ++s)
        Step(h);
}

void Rope::Step(float h) {
    const size_t n = positions_.size();
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    const Vec3 accel = gravity * (h * h);
    for (size_t i = 1; i < n; ++i) {
        const Vec3 current = positions_[i];
        positions_[i] += (current - previous_[i]) * keep + accel;
        previous_[i] = current;
    }
    const Vec3 first = StartPoint();
    Vec3 last;
    const bool pinnedEnd = EndPoint(last);
    positions_[0] = previous_[0] = first;
    if (pinnedEnd) positions_[n - 1] = last;
    const float rest = segmentLength();
    const float k = std::clamp(stiffness, 0.0f, 1.0f);
    for (int it = 0; it < std::max(iterations, 1); ++it) {
        for (size_t i = 0; i + 1 < n; ++i) {
            Vec3& a = positions_[i];
            Vec3& b = positions_[i + 1];
            const Vec3 d = b - a;
            const float dist = glm::length(d);
            if (dist < 1e-6f) continue;
            const Vec3 correction = d * ((dist - rest) / dist) * k;
            const bool aFixed = i == 0;
            const bool bFixed = pinnedEnd && i + 1 == n - 1;
            if (aFixed && bFixed) continue;
            if (aFixed)
                b -= correction;
            else if (bFixed)
                a += correction;
            else {
                a += correction * 0.5f;
                b -= correction * 0.5f;
            }
        }
    }
    if (pinnedEnd) previous_[n - 1] = positions_[n - 1];
}

} // namespace engine
