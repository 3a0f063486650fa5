#pragma once

#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace cauldron {

class RoutineScheduler;
struct RoutineTask;

// A timed routine: a coroutine a component starts that waits between its steps.
//
//     Routine Blink(Image* image) {
//         for (;;) { image->color.a = 0; co_await Wait{0.5}; image->color.a = 1; co_await
//         Wait{0.5}; }
//     }
//     StartRoutine(Blink(image));
//
// A routine runs at once up to its first wait. A wait ends on the first frame at or after its
// time, and never in the frame it began. A routine may co_await another routine; the inner one
// runs at once and the outer one goes on when it finishes. Resumption is driven by the
// scheduler's loop rather than by one coroutine resuming the next, so long chains of routines
// that finish at once cannot grow the stack.
class Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    // Resumes whoever awaited this routine once it is done, through the scheduler.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle GetHandle() const { return handle_; }

    // Awaiting a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle awaiting);
    void await_resume();

  private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits this many seconds of scaled game time.
struct Wait {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitRealtime {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace cauldron
