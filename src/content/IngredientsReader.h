#pragma once

#include "content/AssetFiles.h"
#include "content/ContentFile.h"
#include "content/GameContent.h"

namespace cauldron {

// Reads ingredients.json: the shop's catalogue and the entries for potions that recipes use as
// ingredients. Those entries carry only an id and the potion's name here; their pictures and
// values come from their recipes (PotionIngredientLinker).
class IngredientsReader {
  public:
    // Throws ContentError on the first fault.
    static void Read(const ContentFile& file, const AssetFiles& assets, GameContent& content);
};

}  // namespace cauldron
