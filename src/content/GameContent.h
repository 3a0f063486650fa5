#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "content/AnimatorClips.h"
#include "content/SceneValues.h"
#include "content/SoundCue.h"
#include "core/Achivement.h"
#include "core/BubbleShapes.h"
#include "core/Character.h"
#include "core/FinalResultFormula.h"
#include "core/Item.h"
#include "core/QuestGiverContent.h"
#include "core/TutorialDialogue.h"

namespace cauldron {

// Owns every authored record for the whole run. Records sit in stable storage, so the pointers
// that recipes, stores and components keep to them stay valid however the content object is
// moved. It cannot be copied: a copy would leave the records' links pointing into the original.
class GameContent {
  public:
    GameContent() = default;
    GameContent(const GameContent&) = delete;
    GameContent& operator=(const GameContent&) = delete;
    GameContent(GameContent&&) = default;
    GameContent& operator=(GameContent&&) = default;

    // The shop's catalogue in authored order: what Inventory.itemList is filled from.
    const std::vector<Item*>& Catalogue() const { return catalogue_; }
    // The potions that recipes use as ingredients: the authored entries of
    // Inventory.allItemsList, which start-up then follows with the catalogue.
    const std::vector<Item*>& PotionIngredients() const { return potionIngredients_; }
    // Every recipe, the unsuccessful one included, in authored order: PotioneInventory.potioneList.
    const std::vector<FinalResultFormula*>& Recipes() const { return recipes_; }
    // The one recipe that stands for a failed brew; also in Recipes().
    FinalResultFormula* UnsuccessfulRecipe() const { return unsuccessful_; }
    const SceneValues& Scene() const { return scene_; }
    // The sound registry's entries in authored order.
    const std::vector<SoundCue>& Sounds() const { return sounds_; }
    // The achievements book's collections in authored order.
    const std::vector<Achivement*>& Achivements() const { return achivements_; }
    // The clips and transitions of the alchemist's animation controller.
    const AnimatorClips& AlchemistClips() const { return alchemistClips_; }
    // The first launch's guided tour.
    const TutorialScript& Tutorial() const { return tutorial_; }
    // The mark of each family of potion colours, on bubbles and on the boiling bottle.
    const BubbleShapes& Shapes() const { return shapes_; }

    // Every visiting character in roster order, "Zombie" first: the roster's allCharacters.
    const std::vector<Character*>& Characters() const { return characters_; }
    // One entry per character, in the same order.
    const std::vector<QuestGiverContent>& QuestGivers() const { return questGivers_; }

    // The ingredient of either list with exactly this name; nullptr when there is none.
    Item* FindIngredient(std::string_view name) const;
    // The recipe with exactly this name; nullptr when there is none.
    FinalResultFormula* FindRecipe(std::string_view name) const;
    // The character with exactly this name; nullptr when there is none.
    Character* FindCharacter(std::string_view name) const;

    // Building steps, used by the loader and by tests that assemble a few records by hand.
    Item& AddCatalogueItem(Item item);
    Item& AddPotionIngredient(Item item);
    FinalResultFormula& AddRecipe(FinalResultFormula recipe);
    Character& AddCharacter(Character character);
    void SetQuestGivers(std::vector<QuestGiverContent> questGivers) {
        questGivers_ = std::move(questGivers);
    }
    void SetScene(const SceneValues& scene) { scene_ = scene; }
    void SetSounds(std::vector<SoundCue> sounds) { sounds_ = std::move(sounds); }
    Achivement& AddAchivement(Achivement achivement);
    void SetAlchemistClips(AnimatorClips clips) { alchemistClips_ = std::move(clips); }
    void SetTutorial(TutorialScript tutorial) { tutorial_ = std::move(tutorial); }
    void SetShapes(BubbleShapes shapes) { shapes_ = std::move(shapes); }

  private:
    std::vector<std::unique_ptr<Item>> items_;
    std::vector<std::unique_ptr<FinalResultFormula>> recipeStorage_;
    std::vector<Item*> catalogue_;
    std::vector<Item*> potionIngredients_;
    std::vector<FinalResultFormula*> recipes_;
    FinalResultFormula* unsuccessful_ = nullptr;
    std::vector<std::unique_ptr<Character>> characterStorage_;
    std::vector<Character*> characters_;
    std::vector<QuestGiverContent> questGivers_;
    SceneValues scene_;
    std::vector<SoundCue> sounds_;
    std::vector<std::unique_ptr<Achivement>> achivementStorage_;
    std::vector<Achivement*> achivements_;
    AnimatorClips alchemistClips_;
    TutorialScript tutorial_;
    BubbleShapes shapes_;
};

}  // namespace cauldron
