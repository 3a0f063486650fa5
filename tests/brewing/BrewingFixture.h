#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brewing/BoilingIngridients.h"
#include "brewing/BubbleBehaiviour.h"
#include "brewing/MiniGameWhenBoil.h"
#include "brewing/ProgressOfMakingPotine.h"
#include "content/GameContent.h"
#include "platform/SpriteRenderer.h"
#include "support/Harness.h"

namespace cauldron::testing {

// The workshop with handles on the brewing components, and a journal that events and sounds
// can be written into in the order they happen.
struct BrewingFixture {
    Harness h;
    ProgressOfMakingPotine& brew = h.Find<ProgressOfMakingPotine>();
    BoilingIngridients& plates = h.Find<BoilingIngridients>();
    MiniGameWhenBoil& mini = h.Find<MiniGameWhenBoil>();
    const GameContent& content = h.Session().Content();

    explicit BrewingFixture(Harness::Options options = {}) : h(options) {}

    Item& Ingredient(const std::string& name) {
        Item* item = content.FindIngredient(name);
        if (item == nullptr)
            throw std::runtime_error("no ingredient " + name);
        return *item;
    }
    // A recipe of this level and size from the shipped content.
    FinalResultFormula& RecipeOf(int level, int size) {
        for (FinalResultFormula* r : content.Recipes()) {
            if (!r->IsUnsuccesfulPotion && r->lvlOfPoutine == level &&
                r->AmountOfIngridients == size)
                return *r;
        }
        throw std::runtime_error("no such recipe");
    }
    std::vector<Item*> IngredientsOf(const FinalResultFormula& r) {
        std::vector<Item*> items{r.FirstIngridient, r.SecondIngridient};
        if (r.AmountOfIngridients >= 3)
            items.push_back(r.ThirdIngridient);
        if (r.AmountOfIngridients == 4)
            items.push_back(r.ForthIngridient);
        return items;
    }
    // Lays ingredients as the ingredient panel would send them.
    void Lay(const std::vector<Item*>& items) {
        for (Item* item : items)
            plates.OnItemAddedToBoil(*item);
    }
    // Lets the boil run to its end.
    void BoilToEnd() {
        for (int i = 0; i < 60 * 200 && !h.Shown("Canvas/Brewing/Result"); ++i)
            h.Frames(1);
    }
    // Taps every shown bubble that the test's rule picks, once a frame, until the boil ends.
    template <typename Pick>
    void PlayBoil(Pick pick) {
        for (int i = 0; i < 60 * 200 && !h.Shown("Canvas/Brewing/Result"); ++i) {
            for (Node* bubble : mini.AllBubbles) {
                auto* b = bubble->GetComponent<BubbleBehaiviour>();
                if (bubble->ActiveInHierarchy() && b->scale.x > 0.0f && pick(*b)) {
                    bubble->GetComponent<SpriteRenderer>()->onTap.Raise();
                }
            }
            h.Frames(1);
        }
    }
};

}  // namespace cauldron::testing
