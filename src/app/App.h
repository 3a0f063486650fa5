#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ScriptCommand.h"
#include "app/ScriptRunner.h"
#include "app/SessionOptions.h"
#include "platform/Backend.h"
#include "platform/Canvas.h"
#include "platform/SystemDateTimeSource.h"
#include "platform/headless/HeadlessBackend.h"

namespace cauldron {

class GameSession;
class ScriptClock;

// One run of the program, a frame at a time: the backend, the session and, when a script
// plays, where the script is. The desktop steps it in a loop of its own; a browser calls Step
// from its animation frames, since a page must hand control back between frames. Both run the
// same frame.
class AppRun {
  public:
    // Starts the run, up to its first frame. A run can be over at once (a bad script, no
    // window, --list-nodes, a headless start-up check): its first Step then says so.
    static std::unique_ptr<AppRun> Start(const Options& options);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // One frame of play or of the script; false once the run has ended (ExitCode says how).
    bool Step();
    int ExitCode() const { return exitCode_; }
    // Why the run failed, as written to the error stream; empty when it did not.
    const std::string& Failure() const { return failure_; }
    // Ends the session (it saves on its way out) but keeps the window and its last frame.
    void Close();
    // The game being played (the browser page's test hook looks into it); null before the
    // first session and while a restart swaps one for the next.
    GameSession* Session() const { return session_.get(); }

  private:
    static constexpr int kRunning = -1;
    explicit AppRun(const Options& options);
    // Everything up to the first frame; kRunning, or the exit status of a run that is over.
    int Prepare();
    bool Finish(int code);
    bool StepPlay();

    Options options_;
    SessionOptions so_;
    std::vector<ScriptCommand> commands_;
    std::unique_ptr<Backend> window_;
    HeadlessBackend headless_;
    std::unique_ptr<Canvas> softwareCanvas_;
    Backend* backend_ = &headless_;
    SystemDateTimeSource machineClock_;
    std::unique_ptr<ScriptClock> scriptClock_;
    ScriptRunner::Starter start_;
    std::unique_ptr<GameSession> session_;
    std::ostringstream scriptErrors_;
    std::unique_ptr<ScriptRunner::Play> play_;
    double last_ = 0.0;
    bool done_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

// The whole program: picks the backend, starts a session, and either plays a script, lists the
// nodes, or runs the frame loop until the player quits. Returns the process exit status.
class App {
  public:
    static int Run(const Options& options);
};

}  // namespace cauldron
