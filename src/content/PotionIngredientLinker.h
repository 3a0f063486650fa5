#pragma once

#include "content/ContentFile.h"
#include "content/GameContent.h"

namespace cauldron {

// Completes the ingredient entries of potions once the recipes are read: each takes its recipe's
// picture and colour, and as its value what a brew of that recipe is worth from shop ingredients
// (110 % of their summed base prices, potions counted at their own such value). It refuses a
// recipe that needs its own potion, directly or through others, since it could never be brewed.
class PotionIngredientLinker {
  public:
    // Throws ContentError on the first fault, in the file the fault is written in.
    static void Link(const ContentFile& ingredientsFile, const ContentFile& recipesFile,
                     GameContent& content);
};

}  // namespace cauldron
