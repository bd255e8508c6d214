// An event whose handlers each return a timed sequence: raising it calls every handler in
// subscription order (a snapshot of the list) and hands each returned sequence to the caller, which
// runs it as a sequence of its own. Subscribing and unsubscribing work like engine::Event.
#pragma once

#include <vector>

#include "engine/core/Sequence.h"

namespace Korvel {

class SequenceEvent {
public:
    using Thunk = engine::Sequence (*)(void*);

    template <auto Member, class T> void Subscribe(T* target) {
        handlers_.push_back({target, &Call<Member, T>});
    }
    template <auto Member, class T> void Unsubscribe(T* target) { Remove(target, &Call<Member, T>); }
    void Subscribe(void* context, Thunk fn) { handlers_.push_back({context, fn}); }
    void Unsubscribe(void* context, Thunk fn) { Remove(context, fn); }

    bool empty() const { return handlers_.empty(); }
    size_t count() const { return handlers_.size(); }

    // Calls each handler of a snapshot of the list and passes its sequence to run.
    template <class RunSequence> void Raise(RunSequence&& run) {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot)
            run(h.fn(h.target));
    }

    SequenceEvent() = default;
    SequenceEvent(const SequenceEvent&) {}
    SequenceEvent& operator=(const SequenceEvent&) { return *this; }

private:
    struct Handler {
        void* target;
        Thunk fn;
    };
    template <auto Member, class T> static engine::Sequence Call(void* target) {
        return (static_cast<T*>(target)->*Member)();
    }
    void Remove(const void* target, Thunk fn) {
        for (size_t i = handlers_.size(); i-- > 0;) {
            if (handlers_[i].target == target && handlers_[i].fn == fn) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    std::vector<Handler> handlers_;
};

} // namespace Korvel
