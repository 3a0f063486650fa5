#pragma once

#include <string_view>

#include "platform/Component.h"

namespace cauldron {

class Inventory;
struct Item;

// Looks an ingredient of the shop's catalogue up by its exact name.
class FindItemByName : public ComponentOf<FindItemByName> {
  public:
    ~FindItemByName() override;

    // The registered look-up; cleared when it goes, as the wallet's is.
    static FindItemByName* Instance;

    Inventory* inventory = nullptr;

    // A second look-up removes its own scene object, so it must sit on a node of its own.
    void Awake() override;
    void OnDestroy() override;

    // The first catalogue ingredient with exactly this name (ordinal, case-sensitive); null
    // when there is none. Potions that recipes use as ingredients are not in the catalogue.
    Item* FindItem(std::string_view name) const;
};

}  // namespace cauldron
