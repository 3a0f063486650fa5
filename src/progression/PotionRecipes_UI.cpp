/*
 * Builds and refreshes a scrolling list with one row for each recipe the player knows at least in
 * part. Start clears every recipe's row flag, then Qualifies picks the recipes and AddRow copies
 * the template for each. Opening the panel first refills the existing rows from the recipes'
 * current flags, then adds rows for recipes learnt since. FillRow does the drawing in both cases,
 * so a new row and a refreshed one follow the same rules. The flag on the recipe stops a second
 * row, and two parallel vectors remember which recipe each row shows.
 */
#include "progression/PotionRecipes_UI.h"

#include "core/AudioManager.h"
#include "core/Item.h"
#include "core/PotioneInventory.h"
#include "core/ReadableInk.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

namespace {

// Positions among a row's children, so reordering the template's children means changing these
// too.
constexpr std::size_t kPicture = 0;
constexpr std::size_t kItemPicture = 1;
constexpr std::size_t kName = 2;
constexpr std::size_t kFirstSlot = 3;
constexpr std::size_t kSecondSlot = 4;
constexpr std::size_t kThirdLead = 5;
constexpr std::size_t kThirdSlot = 6;
constexpr std::size_t kFourthLead = 7;
constexpr std::size_t kFourthSlot = 8;

void Show(Node& row, std::size_t child) {
    if (Node* node = row.Child(child))
        node->SetActive(true);
}

void SetPicture(Node& row, std::size_t child, const Picture& picture) {
    if (auto* image = Node::ChildComponent<Image>(&row, child))
        image->picture = picture;
}

// A recipe with no ingredient in a place gets an empty picture instead of a null dereference.
Picture IconOf(const Item* item) {
    return item != nullptr ? item->Icon : Picture{};
}

}  // namespace

bool PotionRecipes_UI::Qualifies(const FinalResultFormula& recipe) {
    return !recipe.IsUnsuccesfulPotion && !recipe.IsRecipeInsantiated &&
           (recipe.IsDiscovered || recipe.IsOneIngridientDiscovered);
}

void PotionRecipes_UI::Start() {
    menus = MenuManager::Find(GetScene());
    potionInventoryList = potioneInventory != nullptr ? potioneInventory->potioneList
                                                      : std::vector<FinalResultFormula*>{};
    ItemTemplate = InventoryScrollView != nullptr ? InventoryScrollView->Child(0) : nullptr;
    // Qualifies turns down a recipe whose flag is set, so one left true from before would get no
    // row in this scene.
    for (FinalResultFormula* recipe : potionInventoryList)
        recipe->IsRecipeInsantiated = false;
    for (FinalResultFormula* recipe : potionInventoryList) {
        if (Qualifies(*recipe))
            AddRow(*recipe);
    }
    // The template is itself a child of the scroll content and would otherwise show as an extra
    // row.
    if (ItemTemplate != nullptr)
        ItemTemplate->SetActive(false);
    UpdateEmptyHint();
}

void PotionRecipes_UI::OnPotionRecipiesOpen() {
    if (!Tutorial::Permits(Tutorial::MenuOpenPermissions::Recipes))
        return;
    // A refusal leaves before the tour, the sound or the panel is touched. The manager is handed
    // Hide, which only switches the panel off, and not CloseRecipes, which also clicks and reports
    // back.
    if (menus != nullptr && !menus->Open(kMenu, [this] { Hide(); }))
        return;
    if (Tutorial::InTutorial && tutorial != nullptr)
        tutorial->RecipeMenu();
    PlayCue(audioManager, "ButtonClick2");
    if (RecipeUI != nullptr)
        RecipeUI->SetActive(true);
    // A row shows what was known when it was made; what the player has learnt since (a second
    // ingredient revealed, the whole recipe brewed) must not stay hidden behind a question mark
    // until the next start.
    for (std::size_t r = 0; r < rows_.size(); ++r)
        FillRow(*rows_[r], *rowRecipes_[r]);
    // Runs after the refresh, as AddRow already fills each row it makes.
    for (FinalResultFormula* recipe : potionInventoryList) {
        if (!Qualifies(*recipe))
            continue;
        ItemTemplate = InventoryScrollView != nullptr ? InventoryScrollView->Child(0) : nullptr;
        AddRow(*recipe);
    }
    if (ItemTemplate != nullptr)
        ItemTemplate->SetActive(false);
    UpdateEmptyHint();
}

void PotionRecipes_UI::CloseRecipes() {
    PlayCue(audioManager, "ButtonClick");
    Hide();
    if (menus != nullptr)
        menus->Closed(kMenu);
}

void PotionRecipes_UI::AddRow(FinalResultFormula& recipe) {
    recipe.IsRecipeInsantiated = true;
    if (ItemTemplate == nullptr || InventoryScrollView == nullptr)
        return;
    // The template may be hidden between openings; a copy of it must not be.
    const bool templateShown = ItemTemplate->ActiveSelf();
    ItemTemplate->SetActive(true);
    g = &GetScene().Instantiate(*ItemTemplate, *InventoryScrollView);
    ItemTemplate->SetActive(templateShown);
    g->SetName(recipe.Name);
    FillRow(*g, recipe);
    // Both vectors grow together, so index r names a row and its recipe; the refresh on opening
    // relies on this.
    rows_.push_back(g);
    rowRecipes_.push_back(&recipe);
}

void PotionRecipes_UI::FillRow(Node& row, const FinalResultFormula& recipe) const {
    // A potion that is also an ingredient uses the second picture place, and the first is switched
    // off so the two don't both show.
    if (recipe.IsItem) {
        if (Node* picture = row.Child(kPicture))
            picture->SetActive(false);
        Show(row, kItemPicture);
        SetPicture(row, kItemPicture, recipe.Image);
    } else {
        SetPicture(row, kPicture, recipe.Image);
    }
    if (auto* name = Node::ChildComponent<Label>(&row, kName)) {
        name->text = recipe.Name;
        name->color = ReadableInk::On(recipe.PotionColor, namePaper);
        name->outline = Color::Clear();
    }
    const int size = recipe.AmountOfIngridients;
    if (recipe.IsDiscovered) {
        SetPicture(row, kFirstSlot, IconOf(recipe.FirstIngridient));
        SetPicture(row, kSecondSlot, IconOf(recipe.SecondIngridient));
        // Leads and extra slots are only switched on here, never off, so a two-ingredient row
        // keeps them as the template has them. Three ingredients show one lead and slot, four show
        // both.
        if (size == 3 || size == 4) {
            Show(row, kThirdLead);
            Show(row, kThirdSlot);
            SetPicture(row, kThirdSlot, IconOf(recipe.ThirdIngridient));
        }
        if (size == 4) {
            Show(row, kFourthLead);
            Show(row, kFourthSlot);
            SetPicture(row, kFourthSlot, IconOf(recipe.ForthIngridient));
        }
    }
    if (recipe.IsOneIngridientDiscovered) {
        // With three ingredients and only the first known, the slots read icon, question mark,
        // question mark.
        auto slot = [this](const Item* item, bool known) {
            return known ? IconOf(item) : QuestionMark;
        };
        SetPicture(row, kFirstSlot, slot(recipe.FirstIngridient, recipe.FristItemDiscovered));
        SetPicture(row, kSecondSlot, slot(recipe.SecondIngridient, recipe.SecondItemDiscovered));
        if (size > 2) {
            Show(row, kThirdLead);
            Show(row, kThirdSlot);
            SetPicture(row, kThirdSlot, slot(recipe.ThirdIngridient, recipe.ThirdItemDiscovered));
        }
        if (size == 4) {
            Show(row, kFourthLead);
            Show(row, kFourthSlot);
            SetPicture(row, kFourthSlot, slot(recipe.ForthIngridient, recipe.ForthItemDiscovered));
        }
    }
}

void PotionRecipes_UI::UpdateEmptyHint() const {
    // Counts rows made, so it has to run after the loops that add them.
    if (EmptyHint != nullptr)
        EmptyHint->SetActive(rows_.empty());
}

void PotionRecipes_UI::Hide() {
    if (RecipeUI != nullptr)
        RecipeUI->SetActive(false);
}

}  // namespace cauldron
