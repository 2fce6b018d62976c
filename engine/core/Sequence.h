#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//   Sequence waitRevive() { co_await wait(2.0f); showPanel(); }
//   auto h = startSequence(waitRevive());  ...  stopSequence(h);
// Write sequences as member functions (or take parameters by value): the captures of a lambda
// coroutine die with the lambda object, long before the sequence resumes.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

// What a sequence is waiting for. The scheduler (World) reads it when deciding to resume.
struct SequenceWait {
    enum class Kind { None, Scaled, Realtime, NextFrame } kind = Kind::None;
    double until = 0;  // in the clock of `kind` (scaled or real seconds)
};

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from blocks kept by size: a level starts sequences all through a ride.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept { if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; } return *this; }
    ~Sequence() { reset(); }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    Handle release() { Handle h = h_; h_ = {}; return h; }
    explicit operator bool() const { return bool(h_); }
private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

// Awaitables. They record the wait in the promise; the World resumes the sequence when due.
struct WaitAwaiter {
    SequenceWait::Kind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;  // fills h.promise().wait from the current World's clocks
    void await_resume() const noexcept {}
};

inline WaitAwaiter wait(float seconds) { return {SequenceWait::Kind::Scaled, seconds}; }
inline WaitAwaiter waitRealtime(float seconds) { return {SequenceWait::Kind::Realtime, seconds}; }
inline WaitAwaiter nextFrame() { return {SequenceWait::Kind::NextFrame, 0}; }

// Returned by startSequence; stopSequence ends it. Stale handles are ignored.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace engine
