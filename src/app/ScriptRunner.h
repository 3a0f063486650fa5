#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace cauldron {

class GameSession;
class ScriptClock;

// Plays a scenario, one command a line:
//   tap PATH     a tap released on that node (a button's click, or a tappable sprite)
//   wait S       let S seconds of game time pass, in frames of 1/60 s (in a window or a page
//                paced by the wall's clock: S seconds there too, however busy the machine)
//   frames N     run N frames
//   key NAME     hold a key for one frame
//   shot FILE    write a screenshot as PNG
//   echo TEXT    print TEXT
//   restart      quit (the game saves) and start again on the same data folder
//   clock +90m   move the wall clock on (or back, with -) by seconds, minutes, hours or days
//   quit         end the run
// and checks, each stopping the run with what was found instead when it does not hold:
//   expect shown PATH / expect hidden PATH / expect gone PATH
//   expect text PATH "TEXT"    the node's label reads exactly TEXT
//   expect coins N [N ...]     the wallet holds N coins (or any of the numbers given)
//   expect log "TEXT"          a debug log line of this start contains TEXT
// '#' starts a comment outside quotes. A bad line, a tap on a missing or hidden node, or a
// check that fails stops the run with the line number and what is wrong.
class ScriptRunner {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The longest stretch of real time one frame (or, in a script, one step) makes up for: a
    // stall beyond it (a suspended machine, a hidden tab) counts as this much rather than a
    // burst of catch-up.
    static constexpr double kLongestFrame = 0.1;
    // Starts the game anew on the same data folder and options.
    using Starter = std::function<std::unique_ptr<GameSession>()>;

    // The parsed commands, or false with "line N: what is wrong" in `error`.
    static bool Parse(std::string_view script, std::vector<ScriptCommand>& out, std::string& error);

    // Runs the commands on `session`, replacing it at each restart; `clock` (may be null) is
    // the run's wall clock. Returns 0 when the script ran to its end or to quit, 2 when a
    // command failed (the reason is written to `err`).
    static int Run(std::unique_ptr<GameSession>& session, const Starter& start, ScriptClock* clock,
                   const std::vector<ScriptCommand>& commands, std::ostream& out,
                   std::ostream& err);

    // The same run one frame at a time, for a main loop that must hand control back between
    // frames (a browser's). Everything given must outlive it.
    class Play {
      public:
        Play(std::unique_ptr<GameSession>& session, const Starter& start, ScriptClock* clock,
             const std::vector<ScriptCommand>& commands, std::ostream& out, std::ostream& err);
        ~Play();
        Play(const Play&) = delete;
        Play& operator=(const Play&) = delete;

        // Runs the script on up to and including its next frame; the checks and other commands
        // that take no frame run on at once. False once the script has ended.
        bool Step();
        // 0 when the script ran to its end or to quit, 2 when a command failed.
        int ExitCode() const;

      private:
        class Impl;
        std::unique_ptr<Impl> impl_;
    };
};

}  // namespace cauldron
