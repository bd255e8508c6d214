#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/physics/Intersection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

uint64_t PairKey(uint32_t lo, uint32_t hi) {
    return (static_cast<uint64_t>(lo) << 32) | hi;
}
uint32_t KeyLow(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
uint32_t KeyHigh(uint64_t key) {
    return static_cast<uint32_t>(key & 0xFFFFFFFFu);
}

// More new colliders than this since the last step: they are sorted on their own and merged in
// rather than inserted one by one.
constexpr size_t kInsertionSortLimit = 32;

// From this many new colliders on, the radix sort's fixed cost (its bucket counts) pays.
constexpr size_t kRadixSortFrom = 1024;

// A float's bits as an unsigned key in the float's order (negatives flipped whole, positives with
// the sign bit set).
uint32_t OrderKey(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits); // the web build's library has no std::bit_cast
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

// Sorts keyed indices by key in three stable passes of 11 bits: linear, where a comparison sort of
// a whole new level's colliders grows with n log n. Equal keys keep their order.
void RadixSort(std::vector<uint64_t>& items, std::vector<uint64_t>& scratch) {
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t{1} << kBits;
    scratch.resize(items.size());
    for (int pass = 0; pass < 3; ++pass) {
        const int shift = 32 + pass * kBits; // the key is the item's upper half
        size_t counts[kBuckets] = {};
        for (uint64_t item : items)
            ++counts[(item >> shift) & (kBuckets - 1)];
        size_t at = 0;
        for (size_t& c : counts)
            at += std::exchange(c, at);
        for (uint64_t item : items)
            scratch[counts[(item >> shift) & (kBuckets - 1)]++] = item;
        items.swap(scratch);
    }
}

} // namespace

PhysicsWorld::~PhysicsWorld() {
    for (Proxy& p : proxies_)
        if (p.collider) {
            p.collider->world_ = nullptr;
            p.collider->physicsId_ = 0;
        }
    for (Pair& p : pendingExits_) {
        p.a->world_ = nullptr;
        p.b->world_ = nullptr;
        p.a->pendingExits_ = p.b->pendingExits_ = 0;
    }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.registered()) return;
    if (nextId_ == 0) nextId_ = 1;
    c.physicsId_ = nextId_++;
    c.world_ = this;
    c.bodyKey_ = c.attachedRigidbody();
    c.proxyIndex_ = static_cast<uint32_t>(proxies_.size());
    proxies_.push_back(
        Proxy{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c.object(), c.bodyKey_, c.physicsId_, 0});
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.registered()) return;
    proxies_[c.proxyIndex_].collider = nullptr;
    ++deadProxies_;
    const uint32_t id = c.physicsId_;
    c.physicsId_ = 0;
    // Its overlaps end; the exits are called at the next step (or at its destruction).
    auto ended = [&](const Pair& p) { return KeyLow(p.key) == id || KeyHigh(p.key) == id; };
    for (const Pair& p : pairs_)
        if (ended(p)) {
            pendingExits_.push_back(p);
            ++p.a->pendingExits_;
            ++p.b->pendingExits_;
        }
    std::erase_if(pairs_, ended);
    ReleaseIfIdle(c);
}

void PhysicsWorld::ReleaseIfIdle(Collider& c) {
    if (!c.registered() && c.pendingExits_ == 0) c.world_ = nullptr;
}

void PhysicsWorld::TakePendingExit(const Pair& p) {
    --p.a->pendingExits_;
    --p.b->pendingExits_;
    ReleaseIfIdle(*p.a);
    ReleaseIfIdle(*p.b);
}

void PhysicsWorld::DropPendingExit(uint64_t key) {
    for (size_t i = 0; i < pendingExits_.size(); ++i)
        if (pendingExits_[i].key == key) {
            const Pair p = pendingExits_[i];
            pendingExits_.erase(pendingExits_.begin() + static_cast<std::ptrdiff_t>(i));
            TakePendingExit(p);
            return;
        }
}

void PhysicsWorld::FlushExitsOf(Collider& c) {
    Unregister(c);
    // One at a time: a callback may end or destroy more.
    for (;;) {
        auto it = std::find_if(pendingExits_.begin(), pendingExits_.end(),
                               [&](const Pair& p) { return p.a == &c || p.b == &c; });
        if (it == pendingExits_.end()) break;
        const Pair p = *it;
        pendingExits_.erase(it);
        TakePendingExit(p);
        Call(p, false);
    }
}

void PhysicsWorld::Forget(Collider& c) {
    if (c.registered()) {
        proxies_[c.proxyIndex_].collider = nullptr;
        ++deadProxies_;
        c.physicsId_ = 0;
    }
    auto involves = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(pairs_, involves);
    std::erase_if(events_, [&](const Event& e) { return involves(e.pair); });
    for (size_t i = 0; i < pendingExits_.size();) {
        if (involves(pendingExits_[i])) {
            const Pair p = pendingExits_[i];
            pendingExits_.erase(pendingExits_.begin() + static_cast<std::ptrdiff_t>(i));
            Collider& other = p.a == &c ? *p.b : *p.a;
            if (&other != &c) {
                --other.pendingExits_;
                ReleaseIfIdle(other);
            }
        } else {
            ++i;
        }
    }
    c.pendingExits_ = 0;
    c.world_ = nullptr;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::AfterPhysicsStep(Scene& scene) {
    CompactProxies();
    RefreshBodies();
    RefreshProxies();
    SortProxies();
    FindPairs(scene);
    DiffPairs();
    DispatchEvents();
}

void PhysicsWorld::CompactProxies() {
    if (deadProxies_ == 0) return;
    size_t kept = 0, keptSorted = 0;
    for (size_t i = 0; i < proxies_.size(); ++i) {
        if (!proxies_[i].collider) continue;
        if (i < sortedCount_) ++keptSorted;
        proxies_[kept] = proxies_[i];
        proxies_[kept].collider->proxyIndex_ = static_cast<uint32_t>(kept);
        ++kept;
    }
    proxies_.resize(kept);
    sortedCount_ = keptSorted;
    deadProxies_ = 0;
}

// Only the colliders below a Rigidbody that came or went can have another body now.
void PhysicsWorld::RefreshBodies() {
    if (changedBodies_.empty()) return;
    std::sort(changedBodies_.begin(), changedBodies_.end());
    changedBodies_.erase(std::unique(changedBodies_.begin(), changedBodies_.end()), changedBodies_.end());
    for (Object* o : changedBodies_) {
        bodyScratch_.clear();
        o->GetComponentsInChildren<Collider>(bodyScratch_, true);
        for (Collider* c : bodyScratch_)
            if (c->registered() && c->world_ == this) c->bodyKey_ = c->attachedRigidbody();
    }
    changedBodies_.clear();
}

void PhysicsWorld::OnObjectsReleased(const std::vector<Object*>&) {
    std::erase_if(changedBodies_, [](const Object* o) { return o->beingReleased(); });
}

void PhysicsWorld::RefreshProxies() {
    for (Proxy& p : proxies_) {
        Collider& c = *p.collider;
        c.UpdateWorldShape();
        const Bounds& b = c.worldShape_.bounds;
        p.minX = b.min.x;
        p.minY = b.min.y;
        p.minZ = b.min.z;
        p.maxX = b.max.x;
        p.maxY = b.max.y;
        p.maxZ = b.max.z;
        p.body = c.bodyKey_;
        p.layer = c.object().layer();
    }
}

// The proxies sorted at the last step come first and have barely moved since: insertion sort is
// close to one pass over them. The colliders registered since then follow; many of them (a new
// level) are sorted on their own and merged in.
void PhysicsWorld::SortProxies() {
    const size_t n = proxies_.size();
    const bool mergeNew = n - std::min(sortedCount_, n) > kInsertionSortLimit;
    const size_t settled = mergeNew ? sortedCount_ : n;
    bool moved = false;
    for (size_t i = 1; i < settled; ++i) {
        if (!(proxies_[i].minZ < proxies_[i - 1].minZ)) continue;
        const Proxy item = proxies_[i];
        size_t j = i;
        while (j > 0 && item.minZ < proxies_[j - 1].minZ) {
            proxies_[j] = proxies_[j - 1];
            --j;
        }
        proxies_[j] = item;
        moved = true;
    }
    if (mergeNew) {
        MergeNewProxies(settled);
        moved = true;
    }
    sortedCount_ = n;
    if (moved)
        for (size_t i = 0; i < proxies_.size(); ++i)
            proxies_[i].collider->proxyIndex_ = static_cast<uint32_t>(i);
}

void PhysicsWorld::MergeNewProxies(size_t settled) {
    const size_t n = proxies_.size();
    sortKeys_.clear();
    for (size_t i = settled; i < n; ++i)
        sortKeys_.push_back(static_cast<uint64_t>(OrderKey(proxies_[i].minZ)) << 32 | (i - settled));
    // The index in the low half makes every item distinct, so that a comparison sort (quicker for
    // a few hundred) gives the radix sort's order.
    if (sortKeys_.size() < kRadixSortFrom)
        std::sort(sortKeys_.begin(), sortKeys_.end());
    else
        RadixSort(sortKeys_, sortScratch_);
    mergedProxies_.clear();
    mergedProxies_.reserve(n);
    size_t old = 0;
    for (uint64_t key : sortKeys_) {
        const Proxy& added = proxies_[settled + static_cast<uint32_t>(key)];
        while (old < settled && !(added.minZ < proxies_[old].minZ))
            mergedProxies_.push_back(proxies_[old++]);
        mergedProxies_.push_back(added);
    }
    mergedProxies_.insert(mergedProxies_.end(), proxies_.begin() + static_cast<std::ptrdiff_t>(old),
                          proxies_.begin() + static_cast<std::ptrdiff_t>(settled));
    proxies_.swap(mergedProxies_);
}

void PhysicsWorld::FindPairs(Scene& scene) {
    current_.clear();
    const size_t n = proxies_.size();
    for (size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[i];
        for (size_t j = i + 1; j < n; ++j) {
            const Proxy& q = proxies_[j];
            if (q.minZ > p.maxZ) break;
            if (q.minX > p.maxX || p.minX > q.maxX || q.minY > p.maxY || p.minY > q.maxY) continue;
            if (p.owner == q.owner) continue;
            if (p.body == q.body) continue; // same body, or neither belongs to one
            if (!scene.LayersCollide(p.layer, q.layer)) continue;
            if (!ShapesOverlap(p.collider->worldShape_, q.collider->worldShape_)) continue;
            const bool pFirst = p.id < q.id;
            Collider* a = pFirst ? p.collider : q.collider;
            Collider* b = pFirst ? q.collider : p.collider;
            current_.push_back(
                Pair{PairKey(a->physicsId_, b->physicsId_), a, b, a->isTrigger || b->isTrigger});
        }
    }
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::DiffPairs() {
    events_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            events_.push_back(Event{pairs_[i++], false});
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            ++j; // new: its enter is gathered below, after every exit
        } else {
            current_[j].trigger = pairs_[i].trigger; // the kind of an overlap is fixed when it begins
            ++i;
            ++j;
        }
    }
    for (const Pair& p : pendingExits_) {
        events_.push_back(Event{p, false});
        TakePendingExit(p);
    }
    pendingExits_.clear();
    std::sort(events_.begin(), events_.end(),
              [](const Event& x, const Event& y) { return x.pair.key < y.pair.key; });
    i = 0;
    for (const Pair& p : current_) {
        while (i < pairs_.size() && pairs_[i].key < p.key)
            ++i;
        if (i < pairs_.size() && pairs_[i].key == p.key) continue;
        events_.push_back(Event{p, true});
    }
    pairs_.swap(current_);
}

void PhysicsWorld::DispatchEvents() {
    // By index: Forget may drop events of a collider released by a callback.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        if (e.enter &&
            (e.pair.a->physicsId_ != KeyLow(e.pair.key) || e.pair.b->physicsId_ != KeyHigh(e.pair.key))) {
            // Switched off by an earlier callback of this step: neither side hears of this overlap.
            DropPendingExit(e.pair.key);
            continue;
        }
        Call(e.pair, e.enter);
    }
    events_.clear();
}

void PhysicsWorld::Call(const Pair& pair, bool enter) {
    CallSide(*pair.a, *pair.b, pair.trigger, enter);
    CallSide(*pair.b, *pair.a, pair.trigger, enter);
}

void PhysicsWorld::CallSide(Collider& self, Collider& other, bool trigger, bool enter) {
    Object& object = self.object();
    CallObject(object, other, trigger, enter);
    Rigidbody* body = self.attachedRigidbody();
    if (body && &body->object() != &object) CallObject(body->object(), other, trigger, enter);
}

void PhysicsWorld::CallObject(Object& object, Collider& other, bool trigger, bool enter) {
    // By index and re-reading the size: a callback may add components.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        if (trigger)
            enter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other);
        else
            enter ? c.OnContactEnter(other) : c.OnContactExit(other);
    }
}

bool PhysicsWorld::AreOverlapping(const Collider& a, const Collider& b) const {
    if (!a.registered() || !b.registered()) return false;
    const uint64_t key = PairKey(std::min(a.physicsId_, b.physicsId_), std::max(a.physicsId_, b.physicsId_));
    return std::binary_search(pairs_.begin(), pairs_.end(), Pair{key, nullptr, nullptr, false},
                              [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                 std::vector<Collider*>& out, bool includeTriggers) {
    out.clear();
    WorldShape sphere;
    sphere.kind = ColliderShape::Sphere;
    sphere.center = center;
    sphere.radius = std::fabs(radius);
    sphere.bounds = Bounds{center - Vec3(sphere.radius), center + Vec3(sphere.radius)};
    for (const Proxy& p : proxies_) {
        Collider* c = p.collider;
        if (!c || (!includeTriggers && c->isTrigger) || !mask.Contains(c->object().layer())) continue;
        c->UpdateWorldShape();
        if (!c->worldShape_.bounds.Intersects(sphere.bounds)) continue;
        if (ShapesOverlap(sphere, c->worldShape_)) out.push_back(c);
    }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit, bool includeTriggers) {
    const float length = glm::length(direction);
    if (length <= 1e-12f || maxDistance < 0.0f) return false;
    const Vec3 unit = direction / length;
    bool found = false;
    uint32_t foundId = 0;
    for (const Proxy& p : proxies_) {
        Collider* c = p.collider;
        if (!c || (!includeTriggers && c->isTrigger) || !mask.Contains(c->object().layer())) continue;
        c->UpdateWorldShape();
        float distance = 0.0f;
        Vec3 normal{0.0f};
        if (!RaycastShape(c->worldShape_, origin, unit, maxDistance, distance, normal)) continue;
        if (found && (distance > hit.distance || (distance == hit.distance && c->physicsId_ > foundId)))
            continue;
        found = true;
        foundId = c->physicsId_;
        hit = RaycastHit{c, origin + unit * distance, normal, distance};
    }
    return found;
}

} // namespace engine
