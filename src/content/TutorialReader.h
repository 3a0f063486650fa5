#pragma once

#include "content/ContentFile.h"
#include "content/GameContent.h"

namespace cauldron {

// Reads tutorial.json, the first launch's guided tour, after the ingredients and recipes that
// its two mixes name. The tour moves on by game events at fixed steps, so the file is checked
// against them here: a step that waits where no event comes, or a mix that cannot brew what
// its step teaches, would leave a newcomer stuck with no way forward.
class TutorialReader {
  public:
    // The steps that move on by a game event instead of a tap (counted from 1).
    static bool WaitsForEvent(int step);
    // Throws ContentError on the first fault.
    static TutorialScript Read(const ContentFile& file, const GameContent& content);
};

}  // namespace cauldron
