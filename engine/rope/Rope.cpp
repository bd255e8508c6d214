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
    // Bounded: the count sizes the rope's arrays and the passes run every step.
    f.Field("particleCount", &Rope::particleCount, Range{0, 1000}); // below 2 counts as 2
    f.Field("stiffness", &Rope::stiffness);
    f.Field("iterations", &Rope::iterations, Range{0, 100}); // below 1 counts as 1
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
    frameStart_.assign(static_cast<size_t>(particleCount), Vec3(0.0f));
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
    const bool pinnedEnd = EndPoint(b);
    if (!pinnedEnd) b = a + glm::normalize(gravity + Vec3(0.0f, -1e-6f, 0.0f)) * length;
    const size_t n = positions_.size();
    for (size_t i = 0; i < n; ++i) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        positions_[i] = previous_[i] = glm::mix(a, b, t);
    }
    Wake();
    lastStart_ = a;
    lastEnd_ = b;
    lastVelocity_ = Vec3(0.0f);
}

void Rope::Wake() {
    asleep_ = false;
    calmFrames_ = 0;
}

void Rope::Simulate(float dt) {
    if (positions_.size() < 2 || dt <= 0.0f) return;
    const Vec3 start = StartPoint();
    Vec3 end{0.0f};
    const bool pinnedEnd = EndPoint(end);
    const Vec3 move = start - lastStart_;
    const Vec3 velocity = move / dt;
    // The ends move as one body at an unchanged speed: the settled shape stays settled.
    const float calmSpeed2 = kSleepSpeed * kSleepSpeed;
    const auto slow = [&](const Vec3& v) { return glm::dot(v, v) < calmSpeed2; };
    const bool steady =
        slow(velocity - lastVelocity_) && (!pinnedEnd || slow((end - lastEnd_) / dt - velocity));
    lastStart_ = start;
    lastVelocity_ = velocity;
    if (pinnedEnd) lastEnd_ = end;
    if (asleep_) {
        if (steady) {
            for (size_t i = 0; i < positions_.size(); ++i) {
                positions_[i] += move;
                previous_[i] += move;
            }
            return;
        }
        Wake();
    }
    frameStart_ = positions_;
    const int steps = std::min(kMaxSteps, static_cast<int>(std::ceil(dt / kStep - 1e-4f)));
    const float h = dt / static_cast<float>(std::max(steps, 1));
    for (int s = 0; s < std::max(steps, 1); ++s)
        Step(h, start, end, pinnedEnd); // the ends stay where they are for the frame's steps
    // Asleep once every particle has moved with the ends for a while: a swing passes its turning
    // points far quicker than that, so only a rope whose swing has died out goes to sleep.
    bool calm = steady;
    for (size_t i = 1; calm && i < positions_.size(); ++i)
        calm = slow((positions_[i] - frameStart_[i]) / dt - velocity);
    calmFrames_ = calm ? calmFrames_ + 1 : 0;
    if (calmFrames_ >= kCalmFramesToSleep) asleep_ = true;
}

// The passes relax the constraints in order, pass after pass. Constraint i of pass p reads what
// constraint i - 1 of its own pass and constraint i + 1 of the pass before wrote, so they can run in
// diagonal waves instead (constraint i of pass p in wave 2p + i): the constraints of a wave touch
// different particles, every particle sees its updates in the same order, so the result is exactly
// that of pass after pass, while the processor works on several constraints at once instead of
// waiting on each square root in turn. The order is laid out once, with the share of each
// correction each end takes (a pinned end takes none).
void Rope::BuildSchedule(int passes, bool pinnedEnd) {
    const int n = static_cast<int>(positions_.size());
    const int lastConstraint = n - 2;
    schedule_.clear();
    for (int wave = 0; wave <= 2 * (passes - 1) + lastConstraint; ++wave) {
        const int firstPass = std::max(0, (wave - lastConstraint + 1) / 2);
        const int lastPass = std::min(passes - 1, wave / 2);
        for (int pass = firstPass; pass <= lastPass; ++pass) {
            const int i = wave - 2 * pass;
            const bool aFixed = i == 0;
            const bool bFixed = pinnedEnd && i + 1 == n - 1;
            const float aShare = aFixed ? 0.0f : (bFixed ? 1.0f : 0.5f);
            const float bShare = bFixed ? 0.0f : (aFixed ? 1.0f : 0.5f);
            schedule_.push_back({static_cast<uint32_t>(i), aShare, bShare});
        }
    }
    schedulePasses_ = passes;
    schedulePinned_ = pinnedEnd;
    scheduleParticles_ = n;
}

void Rope::Step(float h, const Vec3& first, const Vec3& last, bool pinnedEnd) {
    const size_t n = positions_.size();
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    const Vec3 accel = gravity * (h * h);
    for (size_t i = 1; i < n; ++i) {
        const Vec3 current = positions_[i];
        positions_[i] += (current - previous_[i]) * keep + accel;
        previous_[i] = current;
    }
    positions_[0] = previous_[0] = first;
    if (pinnedEnd) positions_[n - 1] = last;
    const float rest = segmentLength();
    const float k = std::clamp(stiffness, 0.0f, 1.0f);
    const int passes = std::max(iterations, 1);
    if (passes != schedulePasses_ || pinnedEnd != schedulePinned_ ||
        static_cast<int>(n) != scheduleParticles_)
        BuildSchedule(passes, pinnedEnd);
    Vec3* p = positions_.data();
    for (const Constraint& c : schedule_) {
        Vec3& a = p[c.first];
        Vec3& b = p[c.first + 1];
        const Vec3 d = b - a;
        const float dist = glm::length(d);
        if (dist < 1e-6f) continue;
        const Vec3 correction = d * ((dist - rest) / dist) * k;
        a += correction * c.firstShare;
        b -= correction * c.secondShare;
    }
    if (pinnedEnd) previous_[n - 1] = positions_[n - 1];
}

} // namespace engine
