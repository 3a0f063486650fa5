/*
 * Fills in potion ingredients from the recipes that brew them, in three steps. First each potion's
 * recipe is looked up and its picture and colour copied; then every brewable recipe is valued;
 * last, the values are written to the potions as prices. The valuing step relies on the first
 * having found a recipe for each potion, and on the recipes' ingredient pointers being set
 * already. Valuing is recursive, with finished results remembered and unfinished recipes tracked
 * to detect loops.
 */
#include "content/PotionIngredientLinker.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace cauldron {

namespace {

// In the order of the slots array in Of, so one index picks both the ingredient and the field to
// blame.
constexpr std::array<std::string_view, 4> kSlotFields = {"FirstIngridient", "SecondIngridient",
                                                         "ThirdIngridient", "ForthIngridient"};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Works out recipe values depth first; a recipe met again while its own value is still being
// worked out needs itself.
class ValueOfRecipes {
  public:
    ValueOfRecipes(const ContentFile& recipesFile, const GameContent& content)
        : file_(recipesFile), content_(content) {}

    // Base prices 15 and 10 sum to 25, times 1.1 is 27.5, giving 27. A recipe using that potion
    // with a 20 ingredient sums to 47 and gives 51, so truncation happens at each level. The first
    // AmountOfIngridients slots must hold items.
    std::int32_t Of(const FinalResultFormula& recipe) {
        const auto known = values_.find(&recipe);
        if (known != values_.end())
            return known->second;
        inProgress_.insert(&recipe);
        const std::array<const Item*, 4> slots = {recipe.FirstIngridient, recipe.SecondIngridient,
                                                  recipe.ThirdIngridient, recipe.ForthIngridient};
        // 64 bits, since four values near the 32-bit limit would overflow a 32-bit sum.
        std::int64_t sum = 0;
        for (std::size_t slot = 0; slot < static_cast<std::size_t>(recipe.AmountOfIngridients);
             ++slot) {
            sum += ValueOfIngredient(recipe, slot, *slots[slot]);
        }
        // The brew prices this way: the sum times 1.1 in single precision, truncated.
        const double value = static_cast<double>(static_cast<float>(sum) * 1.1f);
        // Must precede the cast below, which is undefined for a value that does not fit.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            Fail(recipe, "its value " + std::to_string(static_cast<std::int64_t>(value)) +
                             " is too large for the game's prices");
        }
        // A finished recipe must leave the set, or a second recipe using the same potion would be
        // refused as a loop.
        inProgress_.erase(&recipe);
        return values_[&recipe] = static_cast<std::int32_t>(value);
    }

  private:
    std::int64_t ValueOfIngredient(const FinalResultFormula& recipe, std::size_t slot,
                                   const Item& item) {
        const FinalResultFormula* potion = PotionOf(item);
        if (potion == nullptr)
            return item.BasePrice;
        // The next test would catch this too, as recipe is itself in progress; this one gives the
        // plainer message.
        if (potion == &recipe) {
            Fail(recipe, kSlotFields[slot], Quoted(item.Name) + " is this recipe's own potion");
        }
        // If A needs B and B needs A, valuing A first marks A, and the fault is reported on B's
        // slot.
        if (inProgress_.contains(potion)) {
            Fail(recipe, kSlotFields[slot],
                 Quoted(item.Name) + " cannot be brewed without this recipe's own potion");
        }
        return Of(*potion);
    }

    // Goes by the item's address, so recipes must point at the very items that content lists. Null
    // means a shop ingredient, which counts at its BasePrice.
    const FinalResultFormula* PotionOf(const Item& item) const {
        for (const Item* potion : content_.PotionIngredients()) {
            if (potion == &item)
                return content_.FindRecipe(item.Name);
        }
        return nullptr;
    }

    [[noreturn]] void Fail(const FinalResultFormula& recipe, std::string_view problem) const {
        file_.Fail("recipe " + Quoted(recipe.Name) + ": " + std::string(problem));
    }
    [[noreturn]] void Fail(const FinalResultFormula& recipe, std::string_view field,
                           std::string_view problem) const {
        Fail(recipe, "field " + Quoted(field) + ": " + std::string(problem));
    }

    const ContentFile& file_;
    const GameContent& content_;
    // Both containers are keyed by address, so recipes must not move while values are worked out.
    std::map<const FinalResultFormula*, std::int32_t> values_;
    std::set<const FinalResultFormula*> inProgress_;
};

}  // namespace

void PotionIngredientLinker::Link(const ContentFile& ingredientsFile,
                                  const ContentFile& recipesFile, GameContent& content) {
    for (Item* potion : content.PotionIngredients()) {
        const FinalResultFormula* recipe = content.FindRecipe(potion->Name);
        const std::string label =
            "potion ingredient " + Quoted(potion->Name) + ": field \"Name\": ";
        if (recipe == nullptr)
            ingredientsFile.Fail(label + "names no recipe");
        // That recipe has no ingredients to derive a value from.
        if (recipe->IsUnsuccesfulPotion) {
            ingredientsFile.Fail(label + "names the unsuccessful recipe, which no recipe can use");
        }
        potion->Icon = recipe->Image;
        potion->Color = recipe->PotionColor;
    }
    // Every recipe, not only those whose potions are ingredients: a loop of recipes is a fault
    // wherever it is.
    ValueOfRecipes values(recipesFile, content);
    for (const FinalResultFormula* recipe : content.Recipes()) {
        if (!recipe->IsUnsuccesfulPotion)
            values.Of(*recipe);
    }
    // The values are remembered by now, so Of only looks them up.
    for (Item* potion : content.PotionIngredients()) {
        potion->BasePrice = values.Of(*content.FindRecipe(potion->Name));
        potion->Price = potion->BasePrice;
    }
}

}  // namespace cauldron
