#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <exception>

namespace cauldron {

namespace {

// Float sums of frame lengths drift by a few ulps; a wait of 1 s over 60 frames of 1/60 s must
// still end on the 60th frame.
constexpr double kTimeSlack = 1e-7;

bool Due(const RoutineTask& task, const GameClock& clock) {
    if (task.finished || task.cancelled || task.running)
        return false;
    if (clock.Frame() < task.wakeFrame)
        return false;
    switch (task.wake) {
        case RoutineTask::Wake::Now:
        case RoutineTask::Wake::Frame:
            return true;
        case RoutineTask::Wake::GameTime:
            return clock.Time() + kTimeSlack >= task.wakeAt;
        case RoutineTask::Wake::RealTime:
            return clock.RealTime() + kTimeSlack >= task.wakeAt;
    }
    return false;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed outermost first; each destroys the routines it awaits.
    tasks_.clear();
}

int RoutineScheduler::Start(const void* owner, Routine routine) {
    if (!routine.Valid())
        return 0;
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->id = nextId_++;
    task->current = routine.GetHandle();
    task->current.promise().task = task.get();
    task->top = std::move(routine);
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    Run(ref);
    if (ref.finished || ref.cancelled) {
        const int id = ref.id;
        (void)id;
        if (depth_ == 0)
            Sweep();
        return 0;
    }
    return ref.id;
}

void RoutineScheduler::Suspend(Routine::Handle h, RoutineTask::Wake wake, double seconds) const {
    RoutineTask* task = h.promise().task;
    task->current = h;
    task->wake = wake;
    task->wakeFrame = clock_.Frame() + 1;
    if (wake == RoutineTask::Wake::GameTime)
        task->wakeAt = clock_.Time() + seconds;
    if (wake == RoutineTask::Wake::RealTime)
        task->wakeAt = clock_.RealTime() + seconds;
}

void RoutineScheduler::Run(RoutineTask& task) {
    task.running = true;
    ++depth_;
    std::exception_ptr error;
    while (!task.finished && !task.cancelled) {
        task.wake = RoutineTask::Wake::Frame;  // overwritten by whatever the step awaits
        task.wakeFrame = clock_.Frame() + 1;
        Routine::Handle h = task.current;
        h.resume();
        if (task.cancelled)
            break;
        if (task.finished) {
            error = task.top.GetHandle().promise().error;
            break;
        }
        if (task.wake != RoutineTask::Wake::Now)
            break;
    }
    --depth_;
    task.running = false;
    if (error) {
        task.cancelled = true;
        if (depth_ == 0)
            Sweep();
        std::rethrow_exception(error);
    }
}

void RoutineScheduler::Stop(int id) {
    for (auto& task : tasks_) {
        if (task->id == id)
            task->cancelled = true;
    }
    if (depth_ == 0)
        Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& task : tasks_) {
        if (task->owner == owner)
            task->cancelled = true;
    }
    if (depth_ == 0)
        Sweep();
}

void RoutineScheduler::Tick() {
    // Routines started during this pass have already run their first step.
    const std::size_t count = tasks_.size();
    ++depth_;
    try {
        for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
            RoutineTask& task = *tasks_[i];
            if (Due(task, clock_))
                Run(task);
        }
    } catch (...) {
        --depth_;
        Sweep();
        throw;
    }
    --depth_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A frame that runs right now (a routine that stopped itself) is destroyed once it is back
    // at a wait, by the sweep after its step.
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) {
        return (t->finished || t->cancelled) && !t->running;
    });
}

std::size_t RoutineScheduler::Count(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return t->owner == owner && !t->finished && !t->cancelled;
    }));
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished && !t->cancelled; }));
}

}  // namespace cauldron
