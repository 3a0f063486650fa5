#include "ProgressionFixture.h"
#include "platform/ScrollView.h"
#include "platform/headless/HeadlessBackend.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

TEST(RecipeBook, ANewGameOpensAnEmptyBookThatSaysHowToFillIt) {
    ProgressionFixture f;
    f.h.ClearSounds();
    f.h.Tap(kBookButton);
    ASSERT_TRUE(f.h.Shown(kBook));
    EXPECT_TRUE(f.RowNames().empty());
    EXPECT_FALSE(f.h.Shown(kBookRows + "/Template"));
    EXPECT_TRUE(f.h.Shown(kBook + "/Panel/Empty"));
    f.h.Tap(kBookClose);
    EXPECT_FALSE(f.h.Shown(kBook));
    EXPECT_EQ(f.h.Sounds(), (std::vector<std::string>{"ButtonClick2", "ButtonClick"}));
}

TEST(RecipeBook, ABrewedRecipeShowsWholeAndAPotionThatIsAnIngredientStandsOnItsDish) {
    ProgressionFixture f;
    f.BrewOf({"Mandrake Root", "Honeycomb"});
    EXPECT_FALSE(f.h.Shown(kDiscovery)) << "a brew that matched teaches through the book";
    f.TakeResult();
    f.h.Tap(kBookButton);
    FinalResultFormula& health = f.Recipe("Health Potion");
    ASSERT_TRUE(health.IsItem);
    EXPECT_EQ(f.RowNames(), (std::vector<std::string>{"Health Potion"}));
    EXPECT_EQ(f.RowSlots("Health Potion"), (std::vector<Picture>{f.Ingredient("Mandrake Root").Icon,
                                                                 f.Ingredient("Honeycomb").Icon}));
    Node* row = f.Row("Health Potion");
    for (std::size_t child : {5u, 6u, 7u, 8u})
        EXPECT_FALSE(row->Child(child)->ActiveSelf()) << child;
    EXPECT_FALSE(row->Child(0)->ActiveSelf());
    ASSERT_TRUE(row->Child(1)->ActiveSelf());
    EXPECT_EQ(row->Child(1)->GetComponent<Image>()->picture, health.Image);
    EXPECT_FALSE(f.h.Shown(kBook + "/Panel/Empty"));
}

// Rows are made in the order recipes first qualify and show what is known each time the book
// opens; the next start lists them in recipe order.
TEST(RecipeBook, RowsFollowWhatIsLearntDuringARunAndComeBackInRecipeOrder) {
    ProgressionFixture f;
    // Love Philter is Honeycomb, Moonpetal and Amber Resin.
    f.Reveal("Love Philter", "Moonpetal");
    f.h.Tap(kBookButton);
    EXPECT_EQ(f.RowSlots("Love Philter"),
              (std::vector<Picture>{kQuestion, f.Ingredient("Moonpetal").Icon, kQuestion}));
    EXPECT_FALSE(f.Row("Love Philter")->Child(7)->ActiveSelf());
    f.h.Tap(kBookClose);

    f.Reveal("Love Philter", "Amber Resin");
    f.BrewOf({"Mandrake Root", "Honeycomb"});
    f.TakeResult();
    f.h.Tap(kBookButton);
    EXPECT_EQ(f.RowNames(), (std::vector<std::string>{"Love Philter", "Health Potion"}));
    EXPECT_EQ(f.RowSlots("Love Philter"),
              (std::vector<Picture>{kQuestion, f.Ingredient("Moonpetal").Icon,
                                    f.Ingredient("Amber Resin").Icon}));
    // Opening again adds nothing twice.
    f.h.Tap(kBookClose);
    f.h.Tap(kBookButton);
    EXPECT_EQ(f.RowNames().size(), 2u);

    f.h.Restart();
    f.h.Tap(kBookButton);
    EXPECT_EQ(f.RowNames(), (std::vector<std::string>{"Health Potion", "Love Philter"}));
    EXPECT_EQ(f.RowSlots("Love Philter"),
              (std::vector<Picture>{kQuestion, f.Ingredient("Moonpetal").Icon,
                                    f.Ingredient("Amber Resin").Icon}));
}

// Only the achievements book waits for the brew to end: the recipe book is there to be read
// while the cauldron boils, full plates or not.
TEST(RecipeBook, OpensWhileTheCauldronBoils) {
    ProgressionFixture f;
    auto& plates = f.h.Find<BoilingIngridients>();
    plates.OnItemAddedToBoil(f.Ingredient("Mandrake Root"));
    plates.OnItemAddedToBoil(f.Ingredient("Honeycomb"));
    ASSERT_TRUE(ProgressOfMakingPotine::isAllPlatesPlaced);
    f.h.Tap(kBookButton);
    EXPECT_TRUE(f.h.Shown(kBook));
}

TEST(RecipeBook, DuringTheTutorialOpensOnlyOnceTheDiscoveryWindowClosedAndMovesTheTourOn) {
    ProgressionFixture f;
    // The tour as it stands in its eighth step (the harness's scene ends it on the way out).
    auto& tour = f.h.Find<Tutorial>();
    Tutorial::InTutorial = true;
    tour.sentenceId = 8;

    f.h.ClearSounds();
    f.h.Tap(kBookButton);
    EXPECT_FALSE(f.h.Shown(kBook));
    EXPECT_TRUE(f.h.Sounds().empty());

    f.Discovery().ItemDiscovered({&f.Recipe("Health Potion"), false}, f.Ingredient("Honeycomb"));
    ASSERT_TRUE(f.h.Shown(kDiscovery));
    f.h.Tap(kDiscovery + "/Panel/Close");
    EXPECT_FALSE(f.h.Shown(kDiscovery));
    EXPECT_EQ(tour.sentenceId, 9);
    EXPECT_EQ(Tutorial::MenuOpenPermission, Tutorial::MenuOpenPermissions::Recipes);

    f.h.Tap(kBookButton);
    EXPECT_TRUE(f.h.Shown(kBook));
    EXPECT_EQ(tour.sentenceId, 10);
    EXPECT_EQ(Tutorial::MenuOpenPermission, Tutorial::MenuOpenPermissions::SellShop);

    // Once the tour is over the window closes without a word to it.
    Tutorial::InTutorial = false;
    f.Discovery().ItemDiscovered({&f.Recipe("Health Potion"), false},
                                 f.Ingredient("Mandrake Root"));
    f.h.Tap(kDiscovery + "/OK");
    EXPECT_EQ(tour.sentenceId, 10);
}

// Every recipe known: 26 rows in a list much taller than the book, which a finger drags and a
// mouse wheel turns, never past either end.
TEST(RecipeBook, AllRecipesKnownScrollByDragAndByWheel) {
    ProgressionFixture f;
    int recipes = 0;
    for (FinalResultFormula* r : f.Content().Recipes()) {
        r->IsDiscovered = true;
        recipes += r->IsUnsuccesfulPotion ? 0 : 1;
    }
    f.h.Tap(kBookButton);
    f.h.Frames(1);
    EXPECT_EQ(static_cast<int>(f.RowNames().size()), recipes);
    Node& list = *f.h.Find(kBook + "/Panel/List");
    Node& content = *f.h.Find(kBookRows);
    const Rect view = list.CanvasRect();
    ASSERT_GT(content.CanvasRect().h, 3.0f * view.h);
    auto& backend = static_cast<HeadlessBackend&>(f.h.Session().GetBackend());
    const Vector2 middle = view.Center();
    auto wheel = [&](float steps) {
        InputEvent e;
        e.kind = InputEvent::Kind::Wheel;
        e.position = middle;
        e.wheel = {0.0f, steps};
        backend.Inject(e);
        f.h.Frames(1);
    };
    auto top = [&] { return content.CanvasRect().y; };
    const float start = top();

    wheel(-3.0f);  // towards the player: further down the list
    const float down = top();
    EXPECT_LT(down, start);
    wheel(-1000.0f);
    EXPECT_FLOAT_EQ(content.CanvasRect().y + content.CanvasRect().h, view.y + view.h);
    wheel(1000.0f);
    EXPECT_FLOAT_EQ(top(), start);

    backend.Inject({InputEvent::Kind::PointerDown, middle, "", {}});
    backend.Inject({InputEvent::Kind::PointerMove, middle + Vector2{0.0f, -150.0f}, "", {}});
    backend.Inject({InputEvent::Kind::PointerMove, middle + Vector2{0.0f, -300.0f}, "", {}});
    backend.Inject({InputEvent::Kind::PointerUp, middle + Vector2{0.0f, -300.0f}, "", {}});
    f.h.Frames(1);
    EXPECT_FLOAT_EQ(top(), start - 300.0f);
}

}  // namespace
}  // namespace cauldron::testing
