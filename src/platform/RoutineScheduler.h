#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/GameClock.h"
#include "platform/Routine.h"
#include "platform/RoutineTask.h"

namespace cauldron {

// Runs the routines of every component: starts them, resumes those whose wait is over once a
// frame, and ends them when their owner stops them or goes away.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const GameClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine for `owner`; it runs at once up to its first wait. Returns an id for
    // Stop, or 0 when the routine finished at once.
    int Start(const void* owner, Routine routine);
    // Ends one routine; unknown or finished ids are ignored.
    void Stop(int id);
    // Ends every routine of `owner`. A routine that stops itself ends at its next wait.
    void StopAll(const void* owner);
    // Resumes every routine whose wait is over; called once a frame, after the clock advanced.
    void Tick();

    std::size_t Count(const void* owner) const;
    std::size_t Count() const;

    const GameClock& Clock() const { return clock_; }

    // Used by the awaiters.
    void Suspend(Routine::Handle h, RoutineTask::Wake wake, double seconds) const;

  private:
    void Run(RoutineTask& task);
    void Sweep();

    const GameClock& clock_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace cauldron
