#pragma once

#include <vector>

#include "core/FinalResultFormula.h"
#include "core/MenuManager.h"
#include "platform/Component.h"
#include "platform/Picture.h"

namespace cauldron {

class AudioManager;
class Node;
class PotioneInventory;
class Tutorial;

// The recipe book: one row for every recipe the player knows wholly or in part, the potion's
// picture and name in its colour, and the ingredient slots with question marks for what is not
// known yet. Rows are made at scene start and appended when the book opens.
class PotionRecipes_UI : public ComponentOf<PotionRecipes_UI> {
  public:
    // The content node of the book's scroll view; its first child is the row template. A row's
    // children are: 0 the picture, 1 the picture's place for potions that are ingredients, 2 the
    // name, 3 and 4 the first two slots, 5 the lead to the third slot, 6 the third slot, 7 the
    // lead to the fourth slot, 8 the fourth slot.
    Node* InventoryScrollView = nullptr;
    Node* ItemTemplate = nullptr;
    Picture QuestionMark;
    // The book panel.
    Node* RecipeUI = nullptr;
    AudioManager* audioManager = nullptr;
    Node* g = nullptr;
    std::vector<FinalResultFormula*> potionInventoryList;
    PotioneInventory* potioneInventory = nullptr;
    // The first launch's tour, whose hooks hear of this menu while it runs.
    Tutorial* tutorial = nullptr;
    // Shown while the book has no row at all.
    Node* EmptyHint = nullptr;
    // The parchment behind a row's name: potion colours run from near white to near black, and
    // a name in one too pale to read on it is drawn in the same hue darkened.
    Color namePaper = Color::White();
    MenuManager* menus = nullptr;
    // Not refused while a brew runs: the book is there to be read while the cauldron boils.
    static constexpr MenuManager::Menu kMenu{"RecipeBook", false, false};

    void Start() override;

    // The book button.
    void OnPotionRecipiesOpen();
    // The book's close button; the tutorial closes it too.
    void CloseRecipes();

    // Whether a recipe is due a row: not the failed brew, no row yet, and known wholly or in part.
    static bool Qualifies(const FinalResultFormula& recipe);
    // The rows made so far, in the order they were made.
    const std::vector<Node*>& Rows() const { return rows_; }

  private:
    void AddRow(FinalResultFormula& recipe);
    void FillRow(Node& row, const FinalResultFormula& recipe) const;
    void UpdateEmptyHint() const;
    void Hide();

    // Each made row beside the recipe it shows, so that it can be brought up to date.
    std::vector<Node*> rows_;
    std::vector<FinalResultFormula*> rowRecipes_;
};

}  // namespace cauldron
