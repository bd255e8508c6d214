// The frame walk (order in Scene.h): the per-frame schedule of components sorted by execution
// order then activation order, the pending first-frame calls, the fixed physics steps and the
// advance of timed sequences and systems.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

void Scene::Frame(double rawFrameTime) {
    Time::BeginFrame(rawFrameTime);
    RunFrame();
}

void Scene::RunFrame() {
    PrepareFrame();
    RunPhysicsSteps();
    FlushFirstFrames();
    Walk(kFrameList);
    AdvanceTimed();
    Walk(kLate);
    ProcessDestructions();
    CompactSchedule();
}

void Scene::PrepareFrame() {
    Start();
    MergePendingSystems();
    ++frame_;
    SetSequenceFrame(frame_);
    FlushFirstFrames();
    CompactSchedule();
    MergePendingSchedule();
}

void Scene::RunPhysicsSteps() {
    physicsAccumulator_ += Time::deltaTime();
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= Time::kFixedStep && steps < Time::kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedStep;
        ++steps;
        Time::SetInPhysicsStep(true);
        Walk(kPhysics);
        ++systemWalks_;
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->AfterPhysicsStep(*this);
        --systemWalks_;
        Time::SetInPhysicsStep(false);
    }
    // A frame that hit the step limit drops the backlog rather than carrying it on.
    if (steps == Time::kMaxPhysicsStepsPerFrame) physicsAccumulator_ = std::min(physicsAccumulator_, 0.0);
}

void Scene::AdvanceTimed() {
    AdvanceSequences(Time::deltaTime(), Time::unscaledDeltaTime());
    ++systemWalks_;
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Advance(*this, Time::deltaTime(), Time::unscaledDeltaTime());
    --systemWalks_;
    MergePendingSystems();
}

// ---------------------------------------------------------------- the schedule

void Scene::MergePendingSchedule() {
    // The schedule stays sorted: only the newcomers are sorted, then merged in.
    const auto before = [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    };
    for (int i = 0; i < kListCount; ++i) {
        auto& pending = pendingSchedule_[i];
        if (pending.empty()) continue;
        auto& list = lists_[i];
        std::sort(pending.begin(), pending.end(), before);
        mergeScratch_.resize(list.size() + pending.size());
        std::merge(list.begin(), list.end(), pending.begin(), pending.end(), mergeScratch_.begin(), before);
        list.assign(mergeScratch_.begin(), mergeScratch_.end());
        pending.clear();
    }
}

void Scene::CompactSchedule() {
    if (!scheduleDirty_) return;
    scheduleDirty_ = false;
    auto stale = [](const Entry& e) { return !e.component->active_ || e.component->activationSeq_ != e.seq; };
    for (auto& list : lists_)
        std::erase_if(list, stale);
    for (auto& list : pendingSchedule_)
        std::erase_if(list, stale);
    std::erase_if(pendingFirstFrame_, [](Component* c) { return !c->active_; });
}

void Scene::FlushFirstFrames() {
    while (!pendingFirstFrame_.empty()) {
        firstFrameScratch_.clear();
        firstFrameScratch_.swap(pendingFirstFrame_);
        // Execution order first, then activation order (the list is in activation order).
        const auto& sorted =
            firstFrameSort_.Sort(firstFrameScratch_, [](Component* c) { return c->type().executionOrder; });
        for (size_t i = 0; i < sorted.size(); ++i) {
            // A new level's components come here by the thousand: each asks for one a few ahead.
            if (i + 4 < sorted.size()) __builtin_prefetch(sorted[i + 4]);
            Component* c = sorted[i];
            if (!c->active_ || c->firstFrameDone_) continue;
            c->firstFrameDone_ = true;
            c->OnFirstFrame();
        }
    }
    firstFrameScratch_.clear();
}

void Scene::Walk(ListIndex index) {
    // The callback each schedule list makes, by list index.
    static constexpr void (Component::*kCallbacks[kListCount])() = {
        &Component::OnPhysicsStep, &Component::OnFrame, &Component::OnLateFrame};
    const auto call = kCallbacks[index];
    // Entries added during the walk join it next frame; a component deactivated (or deactivated and
    // activated again) during the walk is skipped by its activation number.
    const auto& list = lists_[index];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry e = list[i];
        Component* c = e.component;
        if (!c->active_ || c->activationSeq_ != e.seq) continue;
        (c->*call)();
    }
}

} // namespace engine
