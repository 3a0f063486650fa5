#pragma once

#include <vector>

#include "core/Item.h"
#include "nrbf/SaveData.h"
#include "persistence/SavedRecordList.h"

namespace cauldron {

class DebugLog;

// The ingredients the player owns, over the ingredient panel's list: those with at least one
// unit are written; a saved one finds its record in the shop's catalogue by name and joins the
// panel's list with the saved quantity. Clearing empties every ingredient of the full list (its
// price back to the base price, its recipe slots forgotten) and of the panel's list.
class OwnedItemsSaveList : public SavedRecordList<nrbf::ItemsSaveData> {
  public:
    OwnedItemsSaveList(std::vector<Item*>& owned, const std::vector<Item*>& catalogue,
                       const std::vector<Item*>& allItems, DebugLog* log)
        : owned_(&owned), catalogue_(&catalogue), allItems_(&allItems), log_(log) {}

    void Write(std::vector<nrbf::ItemsSaveData>& out) const override;
    void Apply(const std::vector<nrbf::ItemsSaveData>& saved) override;
    void Clear() override;

  private:
    std::vector<Item*>* owned_;
    const std::vector<Item*>* catalogue_;
    const std::vector<Item*>* allItems_;
    DebugLog* log_;
};

}  // namespace cauldron
