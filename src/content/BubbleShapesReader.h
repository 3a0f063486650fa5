#pragma once

#include "content/AssetFiles.h"
#include "content/ContentFile.h"
#include "content/GameContent.h"
#include "core/BubbleShapes.h"

namespace cauldron {

// Reads bubble_shapes.json, the mark of each family of potion colours, and holds it to what
// makes the marks worth having: every colour a recipe uses belongs to exactly one family, no two
// families share a shape, and no wrong colour of a recipe wears its potion colour's shape (the
// player would then have nothing but colour to go by).
class BubbleShapesReader {
  public:
    // Throws ContentError on the first fault. Reads after the recipes, whose colours it checks.
    static BubbleShapes Read(const ContentFile& file, const AssetFiles& assets,
                             const GameContent& content);
};

}  // namespace cauldron
