// Delayed routines as C++ coroutines. A routine runs its first step at once, inside the caller, up to
// its first co_await; Component::startRoutine then hands it to the engine, which resumes it on the main
// thread when its wait is over. Routines that fall due in the same frame resume in start order.
//
//   rt::Routine WaitScene() { co_await rt::waitSeconds(2); finish(); }
//   ...
//   startRoutine(WaitScene());
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace rt {

struct Wait {
    enum class Kind { None, NextFrame, Seconds, EndOfFrame };
    Kind kind = Kind::None;
    double seconds = 0; // of scaled time, for Seconds
};

class Routine {
public:
    struct promise_type {
        Wait pending;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().pending = wait; }
    void await_resume() const noexcept {}
};

// Resume in the next frame, after the timed routines that fall due in it.
inline WaitAwaiter nextFrame() { return {{Wait::Kind::NextFrame, 0}}; }
// Resume once `seconds` of scaled time have passed (never while the time scale is 0).
inline WaitAwaiter waitSeconds(double seconds) { return {{Wait::Kind::Seconds, seconds}}; }
// Resume at the end of this frame, before destroyed objects go.
inline WaitAwaiter endOfFrame() { return {{Wait::Kind::EndOfFrame, 0}}; }

} // namespace rt
