// Multicast events with a fixed signature. Handlers are (object, member function) pairs, bound at
// compile time so that subscribing allocates only when the list grows. Subscribing returns a
// Subscription token; the subscription lasts as long as the token (or until Reset):
//
//     engine::Subscription started = motor.OnStartGame.Subscribe<&Probe::HandleStartGame>(&probe);
//     motor.OnStartGame.Raise();
//     started.Reset(); // or let the token go
//
// Components subscribe through Component::Subscribe, which keeps the token until the component
// deactivates. Raising calls a snapshot of the list in subscription order: a handler that subscribes
// or unsubscribes during a raise changes the next raise only. Raising an empty list does nothing.
// An event that goes away first ends its subscriptions; their tokens then do nothing.
//
// Event<Args...> handlers return nothing. A BasicEvent<R, Args...> has handlers that each return an
// R; raising it hands every result, in order, to a callable of the caller's.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class EventBase;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Ends the subscription now; no effect when it already ended.
    void Reset();
    bool active() const { return event_ != nullptr; }
    bool IsTo(const EventBase& event) const { return event_ == &event; }

private:
    friend class EventBase;
    explicit Subscription(EventBase& event);
    EventBase* event_ = nullptr;
    size_t index_ = 0; // of its handler in the event's list
};

// The handler list, independent of the signature; handlers are stored with their thunk's type
// erased and called back through the typed event. Each token knows its handler's index, so that
// ending a subscription or moving its token costs the same whatever the number of subscribers:
// an ended handler leaves a hole, and the holes are closed in one pass once they are half the list.
class EventBase {
public:
    size_t count() const { return handlers_.size() - holes_; }
    bool empty() const { return count() == 0; }
    // Ends every subscription.
    void Clear();

protected:
    using AnyThunk = void (*)();
    struct Handler {
        void* target;
        AnyThunk fn;
        Subscription* token; // nullptr: a hole left by an ended subscription
    };

    EventBase() = default;
    // Events are owned by their publisher; copying a component never copies its subscribers.
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }
    ~EventBase() { Clear(); }

    Subscription Add(void* target, AnyThunk fn) {
        handlers_.push_back({target, fn, nullptr});
        // The snapshot a raise takes grows here, when subscribers come, not in a frame's raise.
        snapshot_.reserve(handlers_.capacity());
        return Subscription(*this);
    }

    template <class Call> void ForEach(Call&& call) {
        if (empty()) return;
        if (depth_ == 0) {
            TakeSnapshot(snapshot_);
            ++depth_;
            for (size_t i = 0; i < snapshot_.size(); ++i)
                call(snapshot_[i]);
            --depth_;
            return;
        }
        // A raise from inside a handler of this same event: its own snapshot.
        std::vector<Handler> nested;
        TakeSnapshot(nested);
        ++depth_;
        for (const Handler& h : nested)
            call(h);
        --depth_;
    }

private:
    friend class Subscription;
    void Remove(const Subscription* token);
    void Retarget(const Subscription* from, Subscription* to);
    void TakeSnapshot(std::vector<Handler>& out) const {
        out.clear();
        for (const Handler& h : handlers_)
            if (h.token) out.push_back(h);
    }
    void CloseHoles();

    std::vector<Handler> handlers_; // in subscription order, with holes
    std::vector<Handler> snapshot_;
    size_t holes_ = 0;
    int depth_ = 0;
};

inline Subscription::Subscription(EventBase& event) : event_(&event), index_(event.handlers_.size() - 1) {
    event.handlers_.back().token = this;
}

inline Subscription::Subscription(Subscription&& other) noexcept
    : event_(other.event_), index_(other.index_) {
    other.event_ = nullptr;
    if (event_) event_->Retarget(&other, this);
}

inline Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    event_ = other.event_;
    index_ = other.index_;
    other.event_ = nullptr;
    if (event_) event_->Retarget(&other, this);
    return *this;
}

inline void Subscription::Reset() {
    if (!event_) return;
    event_->Remove(this);
    event_ = nullptr;
}

inline void EventBase::Clear() {
    for (Handler& h : handlers_)
        if (h.token) h.token->event_ = nullptr;
    handlers_.clear();
    holes_ = 0;
}

inline void EventBase::Remove(const Subscription* token) {
    Handler& h = handlers_[token->index_];
    h.token = nullptr;
    h.target = nullptr;
    ++holes_;
    if (holes_ * 2 >= handlers_.size()) CloseHoles();
}

inline void EventBase::CloseHoles() {
    size_t out = 0;
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (!handlers_[i].token) continue;
        handlers_[out] = handlers_[i];
        handlers_[out].token->index_ = out;
        ++out;
    }
    handlers_.resize(out);
    holes_ = 0;
}

inline void EventBase::Retarget(const Subscription*, Subscription* to) {
    handlers_[to->index_].token = to;
}

// The class a member function belongs to.
template <class M> struct MemberClass;
template <class R, class C, class... A> struct MemberClass<R (C::*)(A...)> { using type = C; };
template <class R, class C, class... A> struct MemberClass<R (C::*)(A...) const> { using type = C; };

template <class R, class... Args> class BasicEvent : public EventBase {
public:
    using Thunk = R (*)(void*, Args...);

    template <auto Member, class T> Subscription Subscribe(T* target) {
        return Add(target, reinterpret_cast<AnyThunk>(&Call<Member, T>));
    }

    // Plain function handler with a context pointer (tests, engine glue).
    Subscription Subscribe(void* context, Thunk fn) { return Add(context, reinterpret_cast<AnyThunk>(fn)); }

    void Raise(Args... args) requires std::is_void_v<R> {
        ForEach([&](const Handler& h) { reinterpret_cast<Thunk>(h.fn)(h.target, args...); });
    }

    // Calls every handler and hands its result to use.
    template <class Use> void Raise(Use&& use, Args... args) requires(!std::is_void_v<R>) {
        ForEach([&](const Handler& h) { use(reinterpret_cast<Thunk>(h.fn)(h.target, args...)); });
    }

private:
    template <auto Member, class T> static R Call(void* target, Args... args) {
        return (static_cast<T*>(target)->*Member)(args...);
    }
};

template <class... Args> using Event = BasicEvent<void, Args...>;

} // namespace engine
