// Multicast events with a fixed signature. Handlers are (object, member function) pairs, bound at
// compile time so that subscribing allocates only when the list grows and unsubscribing finds the
// exact pair again:
//
//     motor.OnStartGame.Subscribe<&PlayerController::HandleStartGame>(this);
//     motor.OnStartGame.Unsubscribe<&PlayerController::HandleStartGame>(this);
//     motor.OnStartGame.Raise();
//
// Raising calls a snapshot of the list in subscription order: a handler that subscribes or
// unsubscribes during a raise changes the next raise only. Raising an empty list does nothing.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class... Args> class Event {
public:
    using Thunk = void (*)(void*, Args...);

    template <auto Member, class T> void Subscribe(T* target) {
        handlers_.push_back({target, &Call<Member, T>});
    }

    template <auto Member, class T> void Unsubscribe(T* target) { Remove(target, &Call<Member, T>); }

    // Plain function handler with a context pointer (tests, engine glue).
    void Subscribe(void* context, Thunk fn) { handlers_.push_back({context, fn}); }
    void Unsubscribe(void* context, Thunk fn) { Remove(context, fn); }

    // Removes every handler bound to target (used when an object is torn down).
    void UnsubscribeAll(const void* target) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [&](const Handler& h) { return h.target == target; }),
                        handlers_.end());
    }

    void Raise(Args... args) {
        if (handlers_.empty()) return;
        if (depth_ == 0) {
            snapshot_.assign(handlers_.begin(), handlers_.end());
            ++depth_;
            for (size_t i = 0; i < snapshot_.size(); ++i)
                snapshot_[i].fn(snapshot_[i].target, args...);
            --depth_;
            return;
        }
        // A raise from inside a handler of this same event: its own snapshot.
        std::vector<Handler> nested(handlers_.begin(), handlers_.end());
        ++depth_;
        for (const Handler& h : nested)
            h.fn(h.target, args...);
        --depth_;
    }

    void operator()(Args... args) { Raise(args...); }

    size_t count() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

    // Events are owned by their publisher; copying a component never copies its subscribers.
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

private:
    struct Handler {
        void* target;
        Thunk fn;
    };

    template <auto Member, class T> static void Call(void* target, Args... args) {
        (static_cast<T*>(target)->*Member)(args...);
    }

    void Remove(const void* target, Thunk fn) {
        // The most recent matching subscription goes first, as a delegate list would do.
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i].target == target && handlers_[i].fn == fn) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
    std::vector<Handler> snapshot_;
    int depth_ = 0;
};

} // namespace engine
