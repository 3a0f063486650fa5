#pragma once

#include "content/AssetFiles.h"
#include "content/ContentFile.h"
#include "content/GameContent.h"

namespace cauldron {

// Reads characters.json into the visiting characters and their quest givers' tasks, lines and
// voices, after the ingredients and recipes, which the tasks name. Every position that the quest
// givers read is checked here, so that content which breaks them is refused at start rather than
// found out in play: one dialogue more than tasks, a reload line in every dialogue, one or two
// requirements and at least one reward per task.
class CharactersReader {
  public:
    // Throws ContentError on the first fault.
    static void Read(const ContentFile& file, const AssetFiles& assets, GameContent& content);
};

}  // namespace cauldron
