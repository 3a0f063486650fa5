#pragma once

#include "content/AssetFiles.h"
#include "content/ContentFile.h"
#include "content/GameContent.h"

namespace cauldron {

// Reads recipes.json into recipe records whose ingredient slots point at the ingredients already
// read. Besides each entry's own fields it holds the list to the rules matching relies on:
// exactly one unsuccessful recipe, and no two recipes of the same ingredients, since the later one
// could never be brewed.
class RecipesReader {
  public:
    // Throws ContentError on the first fault.
    static void Read(const ContentFile& file, const AssetFiles& assets, GameContent& content);
};

}  // namespace cauldron
