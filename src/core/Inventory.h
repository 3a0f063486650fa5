#pragma once

#include <vector>

#include "core/Item.h"
#include "platform/Component.h"

namespace cauldron {

// The ingredient store: the shop's catalogue and the full list of every ingredient the game
// knows (its authored entries, then the catalogue, appended at start-up).
class Inventory : public ComponentOf<Inventory> {
  public:
    std::vector<Item*> itemList;
    std::vector<Item*> allItemsList;

    void Awake() override;
};

}  // namespace cauldron
