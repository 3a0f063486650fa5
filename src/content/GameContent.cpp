/*
 * Keeps each authored record in its own heap allocation and lists raw pointers to the records in
 * the order they were added. When the vectors grow, only pointers move, so the references that the
 * Add methods return stay valid as long as the content owns the records. The Find methods scan in
 * order and return the first exact match.
 */
#include "content/GameContent.h"

#include <utility>

namespace cauldron {

// Both Add methods for items store into items_, so one scan covers the catalogue and the potion
// ingredients.
Item* GameContent::FindIngredient(std::string_view name) const {
    for (const auto& item : items_) {
        if (item->Name == name)
            return item.get();
    }
    return nullptr;
}

FinalResultFormula* GameContent::FindRecipe(std::string_view name) const {
    for (FinalResultFormula* recipe : recipes_) {
        if (recipe->Name == name)
            return recipe;
    }
    return nullptr;
}

Character* GameContent::FindCharacter(std::string_view name) const {
    for (Character* character : characters_) {
        if (character->CharacterName == name)
            return character;
    }
    return nullptr;
}

// Does not check whether the name is taken; CharactersReader asks FindCharacter before it adds.
Character& GameContent::AddCharacter(Character character) {
    characterStorage_.push_back(std::make_unique<Character>(std::move(character)));
    characters_.push_back(characterStorage_.back().get());
    return *characters_.back();
}

Item& GameContent::AddCatalogueItem(Item item) {
    items_.push_back(std::make_unique<Item>(std::move(item)));
    catalogue_.push_back(items_.back().get());
    return *items_.back();
}

Item& GameContent::AddPotionIngredient(Item item) {
    items_.push_back(std::make_unique<Item>(std::move(item)));
    potionIngredients_.push_back(items_.back().get());
    return *items_.back();
}

FinalResultFormula& GameContent::AddRecipe(FinalResultFormula recipe) {
    recipeStorage_.push_back(std::make_unique<FinalResultFormula>(std::move(recipe)));
    FinalResultFormula* added = recipeStorage_.back().get();
    recipes_.push_back(added);
    // The first recipe flagged as the failed brew is kept; a later flagged one is only listed.
    if (added->IsUnsuccesfulPotion && unsuccessful_ == nullptr)
        unsuccessful_ = added;
    return *added;
}

Achivement& GameContent::AddAchivement(Achivement achivement) {
    achivementStorage_.push_back(std::make_unique<Achivement>(std::move(achivement)));
    achivements_.push_back(achivementStorage_.back().get());
    return *achivements_.back();
}

}  // namespace cauldron
