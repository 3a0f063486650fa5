#pragma once

#include "app/Options.h"

namespace cauldron {

// The whole program: picks the backend, starts a session, and either plays a script, lists the
// nodes, or runs the frame loop until the player quits. Returns the process exit status.
class App {
  public:
    static int Run(const Options& options);
};

}  // namespace cauldron
