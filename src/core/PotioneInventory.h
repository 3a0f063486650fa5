#pragma once

#include <vector>

#include "core/FinalResultFormula.h"
#include "platform/Component.h"

namespace cauldron {

// The recipe store: every recipe, the unsuccessful one included. Its order decides which recipe
// wins a tie, and is the order of the recipe book, of discovery and of the save.
class PotioneInventory : public ComponentOf<PotioneInventory> {
  public:
    std::vector<FinalResultFormula*> potioneList;
};

}  // namespace cauldron
