#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace cauldron {

class GameSession;

// Plays a scenario, one command a line:
//   tap PATH     a tap released on that node (a button's click, or a tappable sprite)
//   wait S       let S seconds of game time pass, in frames of 1/60 s
//   frames N     run N frames
//   key NAME     hold a key for one frame
//   shot FILE    write a screenshot as PNG
//   echo TEXT    print TEXT
//   quit         end the run
// '#' starts a comment. A bad line, or a tap on a missing or hidden node, stops the run with
// the line number and what is wrong.
class ScriptRunner {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // The parsed commands, or false with "line N: what is wrong" in `error`.
    static bool Parse(std::string_view script, std::vector<ScriptCommand>& out, std::string& error);

    // Runs the commands; returns 0 when the script ran to its end or to quit, 2 when a command
    // failed (the reason is written to `err`).
    static int Run(GameSession& session, const std::vector<ScriptCommand>& commands,
                   std::ostream& out, std::ostream& err);

  private:
    static bool Execute(GameSession& session, const ScriptCommand& c, std::ostream& out,
                        std::string& error, bool& quit);
    static void Step(GameSession& session);
};

}  // namespace cauldron
