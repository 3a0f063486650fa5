#pragma once

#include <cstdint>

#include "platform/Routine.h"

namespace cauldron {

class RoutineScheduler;

// One running routine as the scheduler keeps it: the outermost coroutine, the innermost one
// that runs now, and what it waits for.
struct RoutineTask {
    enum class Wake { Now, Frame, GameTime, RealTime };

    RoutineScheduler* scheduler = nullptr;
    const void* owner = nullptr;
    int id = 0;
    Routine top;
    Routine::Handle current;
    Wake wake = Wake::Now;
    double wakeAt = 0.0;
    std::int64_t wakeFrame = 0;
    bool finished = false;
    bool cancelled = false;
    bool running = false;
};

}  // namespace cauldron
