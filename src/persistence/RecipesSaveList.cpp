/*
 * Carries six discovery flags per recipe between the live recipes and the save, matched by name.
 * Recipes are changed in place; none is added or removed.
 */
#include "persistence/RecipesSaveList.h"

namespace cauldron {

void RecipesSaveList::Write(std::vector<nrbf::PotioneInventorySaveData>& out) const {
    for (const FinalResultFormula* r : *recipes_) {
        if (r == nullptr)
            continue;
        // The arguments go by position, so two flags swapped here would still compile and load
        // back onto the wrong slots.
        out.emplace_back(r->Name, r->IsDiscovered, r->FristItemDiscovered, r->SecondItemDiscovered,
                         r->ThirdItemDiscovered, r->ForthItemDiscovered,
                         r->IsOneIngridientDiscovered);
    }
}

void RecipesSaveList::Apply(const std::vector<nrbf::PotioneInventorySaveData>& saved) {
    for (const nrbf::PotioneInventorySaveData& s : saved) {
        if (!s.Name)
            continue;
        // The scan goes on after a match, so recipes sharing a name all take the flags. A recipe
        // the save doesn't name keeps its own.
        for (FinalResultFormula* recipe : *recipes_) {
            if (recipe == nullptr || recipe->Name != *s.Name)
                continue;
            recipe->IsDiscovered = s.IsDiscovered;
            recipe->FristItemDiscovered = s.FristItemDiscovered;
            recipe->SecondItemDiscovered = s.SecondItemDiscovered;
            recipe->ThirdItemDiscovered = s.ThirdItemDiscovered;
            recipe->ForthItemDiscovered = s.ForthItemDiscovered;
            recipe->IsOneIngridientDiscovered = s.OneIngridientDiscovered;
        }
    }
}

void RecipesSaveList::Clear() {
    for (FinalResultFormula* recipe : *recipes_) {
        if (recipe == nullptr)
            continue;
        recipe->IsDiscovered = false;
        // Not part of the saved element: Write and Apply leave it alone.
        recipe->IsRecipeInsantiated = false;
        recipe->FristItemDiscovered = false;
        recipe->SecondItemDiscovered = false;
        recipe->ThirdItemDiscovered = false;
        recipe->ForthItemDiscovered = false;
        recipe->IsOneIngridientDiscovered = false;
    }
}

}  // namespace cauldron
