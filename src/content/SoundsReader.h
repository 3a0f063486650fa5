#pragma once

#include <vector>

#include "content/AssetFiles.h"
#include "content/ContentFile.h"
#include "content/SoundCue.h"

namespace cauldron {

// Reads sounds.json, the sound registry's authored list, and checks that every cue the game
// plays has an entry: a missing one would be silence nobody notices until a player does.
class SoundsReader {
  public:
    // Throws ContentError on the first fault.
    static std::vector<SoundCue> Read(const ContentFile& file, const AssetFiles& assets);
};

}  // namespace cauldron
