#include "persistence/OwnedItemsSaveList.h"

#include <algorithm>

#include "platform/DebugLog.h"

namespace cauldron {

void OwnedItemsSaveList::Write(std::vector<nrbf::ItemsSaveData>& out) const {
    for (const Item* item : *owned_) {
        if (item != nullptr && item->Quantity > 0)
            out.emplace_back(item->Quantity, item->Name);
    }
}

void OwnedItemsSaveList::Apply(const std::vector<nrbf::ItemsSaveData>& saved) {
    for (const nrbf::ItemsSaveData& s : saved) {
        if (s.Quantity <= 0 || !s.Name)
            continue;
        for (Item* item : *catalogue_) {
            if (item == nullptr || item->Name != *s.Name)
                continue;
            // One entry per ingredient: a name written twice (by another writer, or by hand)
            // keeps its first quantity instead of making a second entry.
            if (std::find(owned_->begin(), owned_->end(), item) != owned_->end()) {
                if (log_ != nullptr)
                    log_->Log("Save file names " + item->Name +
                              " twice; the first quantity is kept");
                continue;
            }
            owned_->push_back(item);
            item->Quantity = s.Quantity;
        }
    }
}

void OwnedItemsSaveList::Clear() {
    for (Item* item : *allItems_) {
        if (item == nullptr)
            continue;
        item->Quantity = 0;
        item->Price = item->BasePrice;
        item->isItemInInventory = false;
        item->PotionsWhereIngridient.clear();
    }
    // The panel keeps its entries; with no units they are not written.
    for (Item* item : *owned_) {
        if (item == nullptr)
            continue;
        item->Quantity = 0;
        item->isItemInInventory = false;
    }
}

}  // namespace cauldron
