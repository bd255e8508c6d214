// Timed sequences: C++20 coroutines owned by a component.
//
//     engine::Sequence PlayFailAnimation() {
//         camera->ShakeCamera(...);          // first step runs inside StartSequence
//         co_await engine::NextFrame();      // resumes on the next frame
//         co_await engine::Seconds(0.5f);    // scaled seconds (frozen at time scale 0)
//         co_await engine::RealSeconds(1);   // unscaled seconds
//         co_await engine::Until([&] { return ready; });
//         co_await OtherSequence();          // runs a nested sequence to its end
//     }
//     StartSequence(PlayFailAnimation());
//
// The scene resumes waiting sequences once per frame, after every OnFrame. A sequence stops when
// its owner's object stops being active in the scene or is destroyed, or through its handle.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Child };

struct SequenceWait {
    WaitKind kind = WaitKind::None;
    double remaining = 0.0;
    std::function<bool()> predicate;
    std::coroutine_handle<> child;
    int64_t sinceFrame = 0; // frame in which the wait began; waits count from the next frame
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        std::coroutine_handle<> parent;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence runs it as a child: its first step at once, then the parent waits for it.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P> bool await_suspend(std::coroutine_handle<P> parent) {
        handle_.resume();
        if (handle_.done()) return false;
        parent.promise().wait = SequenceWait{WaitKind::Child, 0.0, {}, handle_, 0};
        return true;
    }
    void await_resume() {}

private:
    Handle handle_;
};

// Frame number used to stamp waits; set by the scene.
int64_t SequenceFrame();
void SetSequenceFrame(int64_t frame);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = SequenceWait{WaitKind::NextFrame, 0.0, {}, {}, SequenceFrame()};
    }
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = SequenceWait{WaitKind::ScaledSeconds, seconds, {}, {}, SequenceFrame()};
    }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = SequenceWait{WaitKind::RealSeconds, seconds, {}, {}, SequenceFrame()};
    }
    void await_resume() const noexcept {}
};

struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = SequenceWait{WaitKind::Until, 0.0, std::move(predicate), {}, SequenceFrame()};
    }
    void await_resume() const noexcept {}
};

// Identifies one started sequence; stale handles are harmless.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace engine
