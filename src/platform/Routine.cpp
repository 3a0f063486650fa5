/*
 * Hands control between nested routines by recording in their shared RoutineTask which coroutine
 * is to run next; nothing here resumes one directly. Awaiting a routine makes it current, and
 * finishing gives the turn back to its parent or marks the task finished. The timed waits go to
 * the scheduler through the same task.
 */
#include "platform/Routine.h"

#include "platform/RoutineScheduler.h"
#include "platform/RoutineTask.h"

namespace cauldron {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    if (task == nullptr)
        return;
    if (h.promise().parent) {
        task->current = h.promise().parent;
        task->wake = RoutineTask::Wake::Now;
    } else {
        task->finished = true;
    }
}

void Routine::await_suspend(Handle awaiting) {
    RoutineTask* task = awaiting.promise().task;
    // The inner routine must share the task before it runs, since its own waits find the scheduler
    // through it.
    handle_.promise().task = task;
    handle_.promise().parent = awaiting;
    task->current = handle_;
    task->wake = RoutineTask::Wake::Now;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) {
        std::exception_ptr e = handle_.promise().error;
        // Cleared before rethrowing, so the inner routine's exception reaches the awaiting one
        // once.
        handle_.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

void Wait::await_suspend(Routine::Handle h) const {
    h.promise().task->scheduler->Suspend(h, RoutineTask::Wake::GameTime, seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    h.promise().task->scheduler->Suspend(h, RoutineTask::Wake::RealTime, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().task->scheduler->Suspend(h, RoutineTask::Wake::Frame, 0.0);
}

}  // namespace cauldron
