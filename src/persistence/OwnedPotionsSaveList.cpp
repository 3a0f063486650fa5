/*
 * Copies owned potions into save elements and rebuilds potions from them through the recipe list.
 */
#include "persistence/OwnedPotionsSaveList.h"

namespace cauldron {

void OwnedPotionsSaveList::Write(std::vector<nrbf::PotioneSaveData>& out) const {
    for (const Potion& potion : *potions_) {
        if (potion.isPotionInInventory)
            out.emplace_back(potion.Name, potion.QualityLvl, potion.PotionPrice);
    }
}

void OwnedPotionsSaveList::Apply(const std::vector<nrbf::PotioneSaveData>& saved) {
    for (const nrbf::PotioneSaveData& s : saved) {
        if (!s.Name)
            continue;
        // Appends without looking for an equal potion, so applying one list twice without Clear
        // between doubles the potions.
        if (auto potion = Potion::FromSave(*recipes_, *s.Name, s.QualityLvl, s.Price))
            potions_->push_back(std::move(*potion));
    }
}

}  // namespace cauldron
