#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "ProgressionFixture.h"
#include "core/ReadableInk.h"

namespace cauldron::testing {
namespace {

// The one recipe a single reveal touched, or null when none or more than one.
FinalResultFormula* OnlyRevealed(const GameContent& content) {
    // Counts recipes and not slots: two places revealed in one recipe still return that recipe, so
    // tests that need exactly one place check KnownSlots as well.
    FinalResultFormula* found = nullptr;
    for (FinalResultFormula* r : content.Recipes()) {
        if (!r->IsOneIngridientDiscovered)
            continue;
        if (found != nullptr)
            return nullptr;
        found = r;
    }
    return found;
}

// The ingredient of the recipe's one known slot.
Item* KnownIngredient(const FinalResultFormula& r) {
    // Returns the first slot flagged as known, in slot order, so the answer is complete only while
    // a single slot is known; with none known it is null.
    if (r.FristItemDiscovered)
        return r.FirstIngridient;
    if (r.SecondItemDiscovered)
        return r.SecondIngridient;
    if (r.ThirdItemDiscovered)
        return r.ThirdIngridient;
    return r.ForthItemDiscovered ? r.ForthIngridient : nullptr;
}

TEST(Discovery, AFailedBrewRevealsOnePlaceThatTheWindowAndThenTheBookShow) {
    ProgressionFixture f;
    f.BrewOf({"Toad Eye", "Honeycomb"});
    ASSERT_TRUE(f.h.Shown(kDiscovery));
    FinalResultFormula* revealed = OnlyRevealed(f.Content());
    ASSERT_NE(revealed, nullptr) << "one failed brew reveals exactly one recipe place";
    const FinalResultFormula& r = *revealed;
    EXPECT_EQ(KnownSlots(r), 1);
    EXPECT_FALSE(r.IsDiscovered);
    Item* item = KnownIngredient(r);
    ASSERT_TRUE(item == &f.Ingredient("Toad Eye") || item == &f.Ingredient("Honeycomb"))
        << item->Name;
    // Its pair for that recipe is known now; the search left nothing behind.
    const auto& pairs = item->PotionsWhereIngridient;
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [&](const Item::DiscoveredPotion& p) {
        return p.Potion == &r && p.IngridientDiscovered;
    }));
    EXPECT_TRUE(f.Discovery().numsToExlude.empty());

    // The window: the ingredient, the recipe's picture and name, its slots.
    EXPECT_EQ(f.WindowPicture(2), item->Icon);
    EXPECT_EQ(f.WindowPicture(3), r.Image);
    EXPECT_EQ(f.h.Get<Label>(kDiscovery + "/Name").text, r.Name);
    EXPECT_EQ(f.h.Get<Label>(kDiscovery + "/Revealed/IngredientName").text, item->Name);
    std::vector<Picture> slots{f.WindowPicture(4), f.WindowPicture(5)};
    if (r.AmountOfIngridients >= 3)
        slots.push_back(f.WindowPicture(7));
    if (r.AmountOfIngridients == 4)
        slots.push_back(f.WindowPicture(9));
    EXPECT_EQ(slots, ExpectedSlots(r));
    EXPECT_EQ(f.WindowChildShown(7), r.AmountOfIngridients >= 3);
    EXPECT_EQ(f.WindowChildShown(9), r.AmountOfIngridients == 4);
    EXPECT_FALSE(f.h.Shown(kDiscovery + "/NothingLeft"));

    f.h.ClearSounds();
    f.TakeResult();
    EXPECT_FALSE(f.h.Shown(kDiscovery));
    EXPECT_EQ(f.h.Sounds().front(), "ButtonClick");
    f.h.Tap(kBookButton);
    // The failed brew is known now too, but never has a row.
    EXPECT_EQ(f.RowNames(), (std::vector<std::string>{r.Name}));
    EXPECT_EQ(f.RowSlots(r.Name), ExpectedSlots(r));
    // Named in the potion's own colour, darkened where it would not read on the parchment.
    EXPECT_EQ(f.h.Get<Label>(kBookRows + "/" + r.Name + "/Name").color,
              ReadableInk::On(r.PotionColor, *Color::FromHex("#fbf0d2")));
}

TEST(Discovery, AFailedBrewWithNothingLeftToLearnSaysSoAndTheNextRevealShowsSlotsAgain) {
    ProgressionFixture f;
    for (const char* name : {"Toad Eye", "Honeycomb"}) {
        for (Item::DiscoveredPotion& pair : f.Ingredient(name).PotionsWhereIngridient)
            pair.IngridientDiscovered = true;
    }
    f.BrewOf({"Toad Eye", "Honeycomb"});
    EXPECT_NE(std::find(f.h.Log().begin(), f.h.Log().end(), "All items discovered"),
              f.h.Log().end());
    EXPECT_EQ(OnlyRevealed(f.Content()), nullptr);
    // Said on the short line, with no window to close before anything else opens.
    EXPECT_FALSE(f.h.Shown(kDiscovery));
    ASSERT_TRUE(f.h.Shown("Canvas/Flash/Banner"));
    EXPECT_EQ(f.h.Get<Label>("Canvas/Flash/Banner/Message").text,
              "Nothing new to learn from this failed brew.");
    EXPECT_TRUE(f.Discovery().numsToExlude.empty());
    f.TakeResult();

    // The next failed brew searches afresh and shows a reveal in full.
    f.BrewOf({"Toad Eye", "Moonpetal"});
    FinalResultFormula* revealed = OnlyRevealed(f.Content());
    ASSERT_NE(revealed, nullptr);
    EXPECT_EQ(KnownIngredient(*revealed), &f.Ingredient("Moonpetal"));
    EXPECT_FALSE(f.h.Shown(kDiscovery + "/NothingLeft"));
    EXPECT_TRUE(f.h.Shown(kDiscovery + "/Revealed"));
    for (std::size_t child : {2u, 3u, 4u, 5u, 10u})
        EXPECT_TRUE(f.WindowChildShown(child)) << child;
}

TEST(Discovery, AnIngredientWithNothingToRevealIsPassedOverWhereverTheSearchStarts) {
    ProgressionFixture f;
    Item lonely;  // belongs to no recipe at all
    lonely.Name = "Lonely";
    Item& toad = f.Ingredient("Toad Eye");
    // The seed steers where the search begins, so several seeds are tried to let it meet either
    // ingredient first.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // Takes the last round's reveal off the recipes, as the next loop does for Toad Eye's
        // pairs. With those marks left, OnlyRevealed could meet two recipes from the second seed
        // on and return null.
        for (FinalResultFormula* r : f.Content().Recipes()) {
            r->IsOneIngridientDiscovered = false;
            r->FristItemDiscovered = r->SecondItemDiscovered = r->ThirdItemDiscovered = false;
        }
        for (Item::DiscoveredPotion& pair : toad.PotionsWhereIngridient)
            pair.IngridientDiscovered = false;
        // Seeded right before the search, so random numbers drawn while the game was set up have
        // no say in the result.
        f.h.GetPlatform().random.Seed(seed);
        // Called directly because lonely is not part of the game's content, while BrewOf takes its
        // ingredients by name.
        f.Discovery().OnUnsuccessfulPotionMade({&lonely, &toad}, DiscoverySystem::kNothingTried);
        FinalResultFormula* revealed = OnlyRevealed(f.Content());
        ASSERT_NE(revealed, nullptr);
        EXPECT_EQ(KnownIngredient(*revealed), &toad);
    }
}

// What a reveal marks, where the window's slots go, and an ingredient that fills two slots of one
// recipe: every reveal must teach a slot not known before.
TEST(Discovery, EachRevealMarksAFreshSlotAndTheWindowFitsTheRecipesSize) {
    ProgressionFixture f;
    DiscoverySystem& d = f.Discovery();
    FinalResultFormula& two = f.Recipe("Health Potion");
    d.ItemDiscovered({&two, false}, f.Ingredient("Honeycomb"));
    EXPECT_TRUE(two.SecondItemDiscovered && !two.FristItemDiscovered);
    // A recipe the cauldron's two plates can brew says nothing of plates.
    const std::string note = kDiscovery + "/Revealed/PlatesNote";
    EXPECT_FALSE(f.h.Shown(note));
    for (std::size_t child : {6u, 7u, 8u, 9u})
        EXPECT_FALSE(f.WindowChildShown(child)) << child;
    EXPECT_EQ(f.WindowPicture(4), kQuestion);
    EXPECT_EQ(f.WindowPicture(5), f.Ingredient("Honeycomb").Icon);
    // A reveal while the window is up waits for it to close.
    f.h.Tap(kDiscovery + "/OK");

    FinalResultFormula& four = f.Recipe("Philosopher's Elixir");
    d.ItemDiscovered({&four, false}, f.Ingredient("Silver Dust"));
    for (std::size_t child : {6u, 7u, 8u, 9u})
        EXPECT_TRUE(f.WindowChildShown(child)) << child;
    EXPECT_EQ(f.WindowPicture(7), kQuestion);
    EXPECT_EQ(f.WindowPicture(9), f.Ingredient("Silver Dust").Icon);
    // One of four ingredients needs a bigger cauldron than the two plates of a new game.
    ASSERT_TRUE(f.h.Shown(note));
    EXPECT_EQ(f.h.Get<Label>(note).text, "Needs a 4-plate cauldron: boil parts make yours bigger.");

    // Built by hand: no shipped recipe uses an ingredient twice.
    Item twice;
    twice.Name = "Twice";
    Item other;
    other.Name = "Other";
    FinalResultFormula r;
    r.Name = "Double";
    r.AmountOfIngridients = 3;
    r.FirstIngridient = &twice;
    r.SecondIngridient = &other;
    r.ThirdIngridient = &twice;
    twice.PotionsWhereIngridient = {{&r, false}, {&r, false}};
    d.ChosePotionToDiscover(twice, DiscoverySystem::kNothingTried);
    EXPECT_EQ(KnownSlots(r), 1);
    d.ChosePotionToDiscover(twice, DiscoverySystem::kNothingTried);
    EXPECT_TRUE(r.FristItemDiscovered && r.ThirdItemDiscovered && !r.SecondItemDiscovered);
    EXPECT_FALSE(DiscoverySystem::HasUnrevealedPlace(twice));
}

TEST(Discovery, TheSameSeedRevealsTheSamePlace) {
    // Each call plays a new game from the seed. The result is names and not pointers because the
    // content ends with the fixture inside the lambda; two empty names mean no single reveal.
    auto reveal = [](std::uint32_t seed) {
        Harness::Options options;
        options.seed = seed;
        ProgressionFixture f(options);
        f.BrewOf({"Honeycomb", "Moonpetal"});
        const FinalResultFormula* r = OnlyRevealed(f.Content());
        return r != nullptr ? std::make_pair(r->Name, KnownIngredient(*r)->Name)
                            : std::make_pair(std::string(), std::string());
    };
    std::set<std::pair<std::string, std::string>> outcomes;
    for (std::uint32_t seed : {11u, 12u, 13u}) {
        const auto first = reveal(seed);
        EXPECT_FALSE(first.first.empty());
        // The second game with the same seed must agree on both the recipe and the ingredient.
        EXPECT_EQ(reveal(seed), first) << "seed " << seed;
        outcomes.insert(first);
    }
    // Honeycomb and Moonpetal have nine places between them: the seed does choose.
    EXPECT_GT(outcomes.size(), 1u);
}

// Checks what a run on a data folder shows of an earlier reveal.
void ExpectRevealKept(ProgressionFixture& g, const std::string& recipe,
                      const std::string& ingredient, const std::vector<Picture>& slots) {
    // The caller passes names, and the objects are looked up in this run's own content, so the
    // address checks below compare objects of the same run.
    const FinalResultFormula& r = g.Recipe(recipe);
    EXPECT_TRUE(r.IsOneIngridientDiscovered);
    EXPECT_EQ(KnownIngredient(r), &g.Ingredient(ingredient));
    const auto& pairs = g.Ingredient(ingredient).PotionsWhereIngridient;
    // The ingredient's pair must come back along with the recipe's slot; if it were lost, the
    // search could pick the same place again.
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [&](const Item::DiscoveredPotion& p) {
        return p.Potion == &r && p.IngridientDiscovered;
    }));
    g.h.Tap(kBookButton);
    EXPECT_EQ(g.RowNames(), (std::vector<std::string>{recipe}));
    EXPECT_EQ(g.RowSlots(recipe), slots);
}

TEST(Discovery, ARevealIsSavedAtOnceAndSurvivesARestart) {
    const std::filesystem::path copy = FreshTempFolder("discovery-saved-at-once");
    std::string recipe;
    std::string ingredient;
    std::vector<Picture> slots;
    {
        ProgressionFixture f;
        f.BrewOf({"Toad Eye", "Honeycomb"});
        FinalResultFormula* revealed = OnlyRevealed(f.Content());
        ASSERT_NE(revealed, nullptr);
        // Kept as plain values outside the block, since they have to outlast the restart and the
        // fixture itself.
        recipe = revealed->Name;
        ingredient = KnownIngredient(*revealed)->Name;
        slots = ExpectedSlots(*revealed);
        // What is on disk now, before the potion is taken or the game quits (a crash, say).
        std::filesystem::copy(f.h.DataFolder(), copy, std::filesystem::copy_options::recursive);
        // The folder had to be copied before this: ending the run could write the save by itself
        // and hide a reveal that was not saved at once.
        f.h.Restart();
        SCOPED_TRACE("after a restart");
        ExpectRevealKept(f, recipe, ingredient, slots);
    }
    {
        Harness::Options options;
        options.dataFolder = copy;
        // Starts a separate game on the copied folder, which holds only what had been written by
        // the moment of the reveal.
        ProgressionFixture crashed(options);
        SCOPED_TRACE("from the folder as it was at the reveal");
        ExpectRevealKept(crashed, recipe, ingredient, slots);
    }
    // The game that used the copy ended with its block, so the folder is no longer in use when it
    // is removed.
    std::filesystem::remove_all(copy);
}

}  // namespace
}  // namespace cauldron::testing
