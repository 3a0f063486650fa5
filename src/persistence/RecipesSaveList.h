#pragma once

#include <vector>

#include "core/FinalResultFormula.h"
#include "nrbf/SaveData.h"
#include "persistence/SavedRecordList.h"

namespace cauldron {

// What the player knows of each recipe, over the recipe list: one element per recipe, the
// unsuccessful one included, and back onto every recipe of the saved name.
class RecipesSaveList : public SavedRecordList<nrbf::PotioneInventorySaveData> {
  public:
    explicit RecipesSaveList(std::vector<FinalResultFormula*>& recipes) : recipes_(&recipes) {}

    void Write(std::vector<nrbf::PotioneInventorySaveData>& out) const override;
    void Apply(const std::vector<nrbf::PotioneInventorySaveData>& saved) override;
    // Forgets every discovery; IsRecipeInsantiated too, so that the book builds its rows anew.
    void Clear() override;

  private:
    std::vector<FinalResultFormula*>* recipes_;
};

}  // namespace cauldron
