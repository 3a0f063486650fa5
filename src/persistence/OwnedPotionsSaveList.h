#pragma once

#include <vector>

#include "core/FinalResultFormula.h"
#include "core/Potion.h"
#include "nrbf/SaveData.h"
#include "persistence/SavedRecordList.h"

namespace cauldron {

// The potions the player owns, over the potion panel's list: potions sold or sent to the
// cauldron stay in that list with their flag cleared and are not written; a saved potion comes
// back as a new potion of the recipe of its name, or not at all when no recipe has that name.
class OwnedPotionsSaveList : public SavedRecordList<nrbf::PotioneSaveData> {
  public:
    OwnedPotionsSaveList(std::vector<Potion>& potions,
                         const std::vector<FinalResultFormula*>& recipes)
        : potions_(&potions), recipes_(&recipes) {}

    void Write(std::vector<nrbf::PotioneSaveData>& out) const override;
    void Apply(const std::vector<nrbf::PotioneSaveData>& saved) override;
    void Clear() override { potions_->clear(); }

  private:
    std::vector<Potion>* potions_;
    const std::vector<FinalResultFormula*>* recipes_;
};

}  // namespace cauldron
