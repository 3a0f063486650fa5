#pragma once

#include "content/ContentFile.h"
#include "content/SceneValues.h"

namespace cauldron {

// Reads scene.json: the bubble mini-game's counts, lifetimes and spawn line and the shop's
// purchase cap. It refuses values the game would divide by or stall on, such as a bubble range
// that can draw no bubble at all.
class SceneReader {
  public:
    // Throws ContentError on the first fault.
    static SceneValues Read(const ContentFile& file);
};

}  // namespace cauldron
