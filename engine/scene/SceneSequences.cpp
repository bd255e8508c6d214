// Timed sequences: the coroutines components start, resumed once per frame when their wait is
// over, stopped with their owner. A stop during a step takes effect when the step returns.
#include "engine/scene/Scene.h"

namespace engine {

SequenceHandle Scene::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    // A sequence only runs on an owner that is active in the scene.
    if (!owner.object().activeInScene()) return {};
    Sequence::Handle h = sequence.Release();
    const uint64_t id = nextSequenceId_++;
    sequences_.push_back(Running{id, &owner, h, false, true});
    ++owner.runningSequences_;
    SetSequenceFrame(frame_);
    h.resume();
    // The vector may have grown during the first step; find the entry again.
    for (Running& r : sequences_)
        if (r.id == id) {
            r.executing = false;
            if (r.stopped || h.done()) {
                h.destroy();
                r.handle = {};
                MarkStopped(r);
            }
            break;
        }
    return SequenceHandle{id};
}

void Scene::StopSequence(SequenceHandle handle) {
    for (Running& r : sequences_)
        if (r.id == handle.id && !r.stopped) StopRunning(r);
}

void Scene::StopSequencesOf(const Component& owner) {
    if (owner.runningSequences_ == 0) return;
    for (Running& r : sequences_)
        if (r.owner == &owner && !r.stopped) StopRunning(r);
}

void Scene::MarkStopped(Running& r) {
    if (r.stopped) return;
    r.stopped = true;
    --r.owner->runningSequences_;
}

void Scene::StopRunning(Running& r) {
    MarkStopped(r);
    if (!r.executing && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

size_t Scene::runningSequenceCount() const {
    size_t n = 0;
    for (const Running& r : sequences_)
        if (!r.stopped) ++n;
    return n;
}

bool Scene::SequenceReady(Sequence::Handle h, float scaled, float unscaled) {
    SequenceWait& w = h.promise().wait;
    if (w.kind == WaitKind::Child) {
        auto child = Sequence::Handle::from_address(w.child.address());
        if (!child.done() && SequenceReady(child, scaled, unscaled)) {
            child.promise().wait = SequenceWait{};
            child.resume();
        }
        return child.done();
    }
    if (w.sinceFrame >= frame_) return false; // waits count from the frame after they began
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::ScaledSeconds:
        w.remaining -= scaled;
        return w.remaining <= 1e-9;
    case WaitKind::RealSeconds:
        w.remaining -= unscaled;
        return w.remaining <= 1e-9;
    case WaitKind::Until:
        return !w.predicate || w.predicate();
    default:
        return true;
    }
}

void Scene::AdvanceSequences(float scaled, float unscaled) {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (sequences_[i].stopped || !sequences_[i].handle) continue;
        Sequence::Handle h = sequences_[i].handle;
        if (!SequenceReady(h, scaled, unscaled)) continue;
        if (sequences_[i].stopped) continue; // a child step stopped it
        h.promise().wait = SequenceWait{};
        sequences_[i].executing = true;
        h.resume();
        Running& r = sequences_[i]; // by index: the vector may have grown meanwhile
        r.executing = false;
        if (r.stopped || h.done()) {
            if (r.handle) r.handle.destroy();
            r.handle = {};
            MarkStopped(r);
        }
    }
    CompactSequences();
}

void Scene::CompactSequences() {
    std::erase_if(sequences_, [](const Running& r) { return r.stopped && !r.handle && !r.executing; });
}

} // namespace engine
