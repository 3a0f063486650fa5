#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brewing/BoilingIngridients.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "progression/DiscoverySystem.h"
#include "progression/PotionRecipes_UI.h"
#include "support/Harness.h"

namespace cauldron::testing {

inline const std::string kDiscovery = "Canvas/Discovery/Window";
inline const std::string kBook = "Canvas/RecipeBook/Window";
inline const std::string kBookButton = "Canvas/Menu/Recipes";
inline const std::string kBookClose = "Canvas/RecipeBook/Window/Panel/Close";
inline const std::string kBookRows = "Canvas/RecipeBook/Window/Panel/List/Content";
inline const Picture kQuestion{"ui/question.svg"};

// The workshop with handles on discovery and the book, and the steps of a brew as the plates
// deliver them.
struct ProgressionFixture {
    Harness h;

    explicit ProgressionFixture(Harness::Options options = {}) : h(options) {}

    const GameContent& Content() { return h.Session().Content(); }
    DiscoverySystem& Discovery() const { return h.Find<DiscoverySystem>(); }
    PotionRecipes_UI& Book() const { return h.Find<PotionRecipes_UI>(); }
    ProgressOfMakingPotine& Brew() const { return h.Find<ProgressOfMakingPotine>(); }

    Item& Ingredient(const std::string& name) {
        Item* item = Content().FindIngredient(name);
        if (item == nullptr)
            throw std::runtime_error("no ingredient " + name);
        return *item;
    }
    FinalResultFormula& Recipe(const std::string& name) {
        FinalResultFormula* recipe = Content().FindRecipe(name);
        if (recipe == nullptr)
            throw std::runtime_error("no recipe " + name);
        return *recipe;
    }

    // Lays the ingredients on the plates and lets the boil run to its end.
    void BrewOf(const std::vector<std::string>& names) {
        auto& plates = h.Find<BoilingIngridients>();
        for (const std::string& name : names)
            plates.OnItemAddedToBoil(Ingredient(name));
        for (int i = 0; i < 60 * 200 && !h.Shown("Canvas/Brewing/Result"); ++i)
            h.Frames(1);
        ASSERT_TRUE(h.Shown("Canvas/Brewing/Result")) << "the brew did not end";
    }
    // Closes whatever the brew's end opened and takes the potion, as a player goes on.
    void TakeResult() {
        if (h.Shown(kDiscovery))
            h.Tap(kDiscovery + "/OK");
        h.Tap("Canvas/Brewing/Result");
    }

    // Reveals one place by hand, as a failed brew would, and answers the window.
    void Reveal(const std::string& recipe, const std::string& ingredient) {
        Discovery().ItemDiscovered({&Recipe(recipe), false}, Ingredient(ingredient));
        h.Tap(kDiscovery + "/OK");
    }

    Node* Window() const { return h.Find(kDiscovery); }
    const Picture& WindowPicture(std::size_t child) const {
        return Window()->Child(child)->GetComponent<Image>()->picture;
    }
    bool WindowChildShown(std::size_t child) const { return Window()->Child(child)->ActiveSelf(); }

    Node* Row(const std::string& recipe) const { return h.Find(kBookRows + "/" + recipe); }
    // The pictures in a row's shown slots, in order.
    std::vector<Picture> RowSlots(const std::string& recipe) const {
        std::vector<Picture> out;
        Node* row = Row(recipe);
        for (std::size_t child : {3u, 4u, 6u, 8u}) {
            if (row->Child(child)->ActiveSelf())
                out.push_back(row->Child(child)->GetComponent<Image>()->picture);
        }
        return out;
    }
    // The names of the book's rows below the template, in order.
    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        Node* content = h.Find(kBookRows);
        for (std::size_t i = 1; i < content->ChildCount(); ++i)
            out.push_back(content->Child(i)->Name());
        return out;
    }
};

// What a recipe's slots should show: the icon where its flag is set, a question mark elsewhere.
inline std::vector<Picture> ExpectedSlots(const FinalResultFormula& r) {
    const Item* items[] = {r.FirstIngridient, r.SecondIngridient, r.ThirdIngridient,
                           r.ForthIngridient};
    const bool known[] = {r.FristItemDiscovered, r.SecondItemDiscovered, r.ThirdItemDiscovered,
                          r.ForthItemDiscovered};
    std::vector<Picture> out;
    for (int s = 0; s < r.AmountOfIngridients; ++s)
        out.push_back(known[s] ? items[s]->Icon : kQuestion);
    return out;
}

inline int KnownSlots(const FinalResultFormula& r) {
    return int{r.FristItemDiscovered} + int{r.SecondItemDiscovered} +
           int{r.AmountOfIngridients > 2 && r.ThirdItemDiscovered} +
           int{r.AmountOfIngridients == 4 && r.ForthItemDiscovered};
}

}  // namespace cauldron::testing
