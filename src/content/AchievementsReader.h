#pragma once

#include "content/ContentFile.h"
#include "content/GameContent.h"

namespace cauldron {

// Reads achievements.json into achievement records whose recipes and reward ingredients point at
// the records already read. Names must be unique, since the save finds achievements by name.
class AchievementsReader {
  public:
    // Throws ContentError on the first fault.
    static void Read(const ContentFile& file, GameContent& content);
};

}  // namespace cauldron
