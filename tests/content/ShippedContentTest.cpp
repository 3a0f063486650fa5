#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "content/PotionPicture.h"
#include "platform/Perception.h"

namespace cauldron {
namespace {

// Root under which the tests look for data, assets/sprites and assets/sounds.
const std::filesystem::path kSourceDir = CAULDRON_SOURCE_DIR;

// A colour in CIELAB (D65), where equal distances look about equally different.
struct Lab {
    double L, a, b;
};

// Undoes the sRGB transfer curve for one channel in the range 0 to 1. Luminance and Lab weights
// hold for linear light, so each channel has to pass through here first; 0.5, for instance,
// becomes about 0.214.
double Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, which puts black at 0 and white at 1.
double Luminance(const Color& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

// Goes from sRGB through linear light and XYZ to Lab. Dividing x and z by the D65 white point
// brings white to about 1 on all three axes, so white lands near L 100 with a and b near 0, and
// greys stay near the a = b = 0 axis.
Lab ToLab(const Color& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // The cube root is too steep close to zero, so dark values use a straight line instead. Both
    // branches give 6/29 at the threshold 216/24389, so there is no jump between them.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// CIE76 colour difference: about 2 is the smallest a trained eye sees side by side.
double Difference(const Color& p, const Color& q) {
    const Lab a = ToLab(p), b = ToLab(q);
    // Plain Euclidean distance over the three Lab axes, so the order of the two colours does not
    // matter.
    return std::hypot(a.L - b.L, a.a - b.a, a.b - b.b);
}

// WCAG contrast ratio; 4.5 is the usual floor for body text.
double Contrast(const Color& p, const Color& q) {
    // The added 0.05 keeps the divisor above zero for black and caps the ratio at 1.05 / 0.05 = 21
    // for white on black. Taking the larger over the smaller makes the result independent of
    // argument order.
    const double a = Luminance(p) + 0.05, b = Luminance(q) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// A line a player reads whole ends as a sentence does (a quoted one inside its quotes).
bool EndsASentence(const std::string& line) {
    std::string end = line;
    while (!end.empty() && (end.back() == '"' || end.back() == ' '))
        end.pop_back();
    return !end.empty() && std::string_view(".!?").find(end.back()) != std::string_view::npos;
}

// Returns the filled slots in order. A two-ingredient recipe gives the first two pointers and
// leaves the other slots out, so callers need no null check for unused ones. AmountOfIngridients
// must lie between 0 and 4, because it sets the end of the range within the four-element array.
std::vector<const Item*> IngredientsOf(const FinalResultFormula& recipe) {
    const Item* slots[] = {recipe.FirstIngridient, recipe.SecondIngridient, recipe.ThirdIngridient,
                           recipe.ForthIngridient};
    // The two pointers select the vector's iterator-range constructor, as they are not themselves
    // convertible to const Item*.
    return {slots, slots + recipe.AmountOfIngridients};
}

// Shares one loaded GameContent among all tests of the suite. The pointers its helpers return
// refer to that content and should not be kept past the end of the suite.
class ShippedContent : public testing::Test {
  protected:
    // Runs once before the first test, which spares each test a fresh load and keeps item and
    // recipe pointers comparable throughout the suite.
    static void SetUpTestSuite() {
        content_ = std::make_unique<GameContent>(
            ContentLoader::Load(kSourceDir / "data", kSourceDir / "assets"));
    }
    // Releases the content when the suite ends instead of leaving it to static destruction at
    // program exit.
    static void TearDownTestSuite() { content_.reset(); }

    // Filters out the failed brew, which would distort the counts, levels and values that the
    // tests compute. The vector is built anew on each call and keeps the order of Recipes().
    static std::vector<const FinalResultFormula*> Successful() {
        std::vector<const FinalResultFormula*> recipes;
        for (const FinalResultFormula* r : content_->Recipes()) {
            if (!r->IsUnsuccesfulPotion)
                recipes.push_back(r);
        }
        return recipes;
    }

    // Tells a potion used as an ingredient from a shop ingredient. Membership is decided by
    // pointer, and then the shared name leads to the recipe; for a shop ingredient the result is
    // nullptr, which callers take to mean that the item has a price of its own.
    static const FinalResultFormula* RecipeOfPotion(const Item* item) {
        const auto& potions = content_->PotionIngredients();
        if (std::find(potions.begin(), potions.end(), item) == potions.end())
            return nullptr;
        return content_->FindRecipe(item->Name);
    }

    // Static because the suite-level set-up and tear-down are static and run outside any single
    // test object.
    static std::unique_ptr<GameContent> content_;
};

std::unique_ptr<GameContent> ShippedContent::content_;

TEST_F(ShippedContent, CatalogueIsTheEighteenShopIngredientsWithTheirIcons) {
    // The order counts as well as the content, since entry i is compared with catalogue position
    // i. Adding or moving a shop ingredient means changing this list too.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Mandrake Root", "mandrake_root"}, {"Toad Eye", "toad_eye"},
        {"Moonpetal", "moonpetal"},         {"Dragon Scale", "dragon_scale"},
        {"Ember Salt", "ember_salt"},       {"Frost Lily", "frost_lily"},
        {"Bat Wing", "bat_wing"},           {"Glowcap", "glowcap"},
        {"Raven Feather", "raven_feather"}, {"Amber Resin", "amber_resin"},
        {"Silver Dust", "silver_dust"},     {"Nightshade", "nightshade"},
        {"Phoenix Ash", "phoenix_ash"},     {"Sea Pearl", "sea_pearl"},
        {"Troll Moss", "troll_moss"},       {"Honeycomb", "honeycomb"},
        {"Crystal Shard", "crystal_shard"}, {"Wolf Fang", "wolf_fang"}};
    const auto& catalogue = content_->Catalogue();
    // A fatal check, because the loop below indexes the catalogue by the length of the expected
    // list.
    ASSERT_EQ(catalogue.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(catalogue[i]->Name, expected[i].first);
        EXPECT_EQ(catalogue[i]->Icon.key, "ingredients/" + expected[i].second + ".svg");
    }
}

TEST_F(ShippedContent, ShopPricesMakeAnEconomyAndNamesReadOnParchment) {
    // The background that item names are measured against; the achievement test uses the same
    // colour.
    const Color parchment = *Color::FromHex("#f3e2b8");
    int cheap = 0;
    for (const Item* item : content_->Catalogue()) {
        SCOPED_TRACE(item->Name);
        EXPECT_GE(item->BasePrice, 20);
        EXPECT_LE(item->BasePrice, 150);
        // A raise shown before the first purchase would vanish at the first decay.
        EXPECT_EQ(item->Price, item->BasePrice);
        EXPECT_GE(Contrast(item->Color, parchment), 4.5);
        // At 40 coins or less, the 500 starting coins buy at least 12 of an item.
        if (item->BasePrice <= 40)
            ++cheap;
    }
    // Most of the shop is affordable many times over from the 500 starting coins.
    EXPECT_GE(cheap, 9);
}

TEST_F(ShippedContent, EveryPictureNamesADrawnFile) {
    // Pictures are checked through File() instead of the key, since a key may carry colour
    // replacements after a question mark, as the Health Potion's does.
    const std::filesystem::path sprites = kSourceDir / "assets" / "sprites";
    for (const Item* item : content_->Catalogue()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(sprites / item->Icon.File()))
            << item->Icon.key;
    }
    for (const FinalResultFormula* recipe : content_->Recipes()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(sprites / recipe->Image.File()))
            << recipe->Image.key;
    }
    for (const Character* character : content_->Characters()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(sprites / character->CharacterIcon.File()))
            << character->CharacterIcon.key;
    }
    for (const QuestGiverContent& giver : content_->QuestGivers()) {
        EXPECT_TRUE(
            std::filesystem::is_regular_file(kSourceDir / "assets" / "sounds" / giver.typingClip))
            << giver.typingClip;
    }
    for (const Animator::Clip& clip : content_->AlchemistClips().clips) {
        for (const Animator::Key& key : clip.keys) {
            // An animation key may leave its picture empty; there is then no file to look for.
            if (!key.picture.empty()) {
                EXPECT_TRUE(std::filesystem::is_regular_file(sprites / key.picture.File()))
                    << clip.name << ": " << key.picture.key;
            }
        }
    }
}

// The game ships five visitors with classes of their own, and any more as data.
TEST_F(ShippedContent, VisitorsEachWithTheirOwnVoiceAndQuestLine) {
    const auto& givers = content_->QuestGivers();
    ASSERT_GE(givers.size(), 5u);
    EXPECT_EQ(content_->Characters().front()->CharacterName, "Zombie");
    std::set<std::string> kinds;
    std::set<float> pitches;
    for (const QuestGiverContent& giver : givers) {
        const std::string& who = giver.character->CharacterName;
        kinds.insert(giver.kind);
        pitches.insert(giver.typingPitch);
        // Six tasks and the one that repeats for ever after them.
        EXPECT_GE(giver.characterTasks.size(), 7u) << who;
        // A visitor's first task can be brewed on the cauldron a player starts with.
        for (const Requierment& r : giver.characterTasks.front().TaskRequirements)
            EXPECT_EQ(r.RequiredPotion->AmountOfIngridients, 2) << who;
        for (const Task& task : giver.characterTasks) {
            // A few minutes to a few hours between visits.
            EXPECT_GE(task.TaskDelayInMinutes, 2.0) << who << ": " << task.NameOfTask;
            EXPECT_LE(task.TaskDelayInMinutes, 240.0) << who << ": " << task.NameOfTask;
            EXPECT_GT(task.CoinReward, 0) << who << ": " << task.NameOfTask;
        }
        // The thanks speak of a cog exactly when the task pays boil parts.
        for (std::size_t i = 0; i < giver.characterTasks.size(); ++i) {
            std::string thanks;
            for (const std::string& line : giver.characterDialogueInTasks[i].sentencesAtFinish)
                thanks += line + " ";
            std::transform(thanks.begin(), thanks.end(), thanks.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const bool cog = thanks.find("cog") != std::string::npos;
            EXPECT_EQ(cog, giver.characterTasks[i].BoilParts > 0)
                << who << ": " << giver.characterTasks[i].NameOfTask;
        }
        // Every line fits the dialogue box, five lines of some forty characters, and reads as
        // a whole sentence.
        for (const Dialogue& d : giver.characterDialogueInTasks) {
            for (const auto* lines : {&d.sentences, &d.sentencesAtFinish, &d.sentencesAtReload}) {
                for (const std::string& line : *lines) {
                    EXPECT_LE(line.size(), 160u) << who << ": " << line;
                    EXPECT_TRUE(EndsASentence(line)) << who << ": " << line;
                }
            }
        }
    }
    for (const char* kind : QuestGiverContent::kKinds)
        EXPECT_TRUE(kinds.contains(kind)) << kind << " plays no one";
    EXPECT_EQ(pitches.size(), givers.size()) << "each visitor types in a voice of its own";
    // Every visitor but the first is brought by someone's task.
    std::set<const Character*> brought;
    for (const QuestGiverContent& giver : givers) {
        for (const Task& task : giver.characterTasks) {
            if (task.CharacterToOpen != nullptr)
                brought.insert(task.CharacterToOpen);
        }
    }
    for (const Character* c : content_->Characters()) {
        if (c->CharacterName != "Zombie") {
            EXPECT_TRUE(brought.contains(c)) << c->CharacterName << " is never met";
        }
    }
}

TEST_F(ShippedContent, TheTourSpeaksInWholeSentences) {
    for (const TutorialDialogue& step : content_->Tutorial().steps) {
        for (const std::string& line : step.sentences)
            EXPECT_TRUE(EndsASentence(line)) << line;
    }
}

// Collections to aim at all through the game, whose titles read on the page and whose rewards
// keep the economy moving without flooding it (a boil part costs 2000 coins; five upgrade the
// cauldron).
TEST_F(ShippedContent, AchievementsAreGoalsWorthReachingButNoFlood) {
    const auto& achievements = content_->Achivements();
    EXPECT_GE(achievements.size(), 10u);
    const Color parchment = *Color::FromHex("#f3e2b8");
    // Union of the potions over all achievements; a potion listed in several of them counts once.
    std::set<const FinalResultFormula*> collected;
    bool everyRecipe = false;
    int parts = 0;
    for (const Achivement* a : achievements) {
        SCOPED_TRACE(a->AchivementName);
        EXPECT_GE(Contrast(a->ColorOfName, parchment), 4.5);
        EXPECT_LE(a->Reward.Coins, 3000);
        EXPECT_LE(a->Reward.BoilPartsAmount, 3);
        parts += a->Reward.BoilPartsAmount;
        collected.insert(a->PotionsInAchivement.begin(), a->PotionsInAchivement.end());
        // Compares sizes, not members: an achievement as long as the list of successful recipes is
        // taken to cover them all.
        everyRecipe = everyRecipe || a->PotionsInAchivement.size() == Successful().size();
    }
    EXPECT_TRUE(everyRecipe);
    // At 2000 coins each, ten parts are worth 20000 coins and pay for two cauldron upgrades.
    EXPECT_LE(parts, 10);
    // With only successful recipes listed, equal counts mean that each of them belongs to at least
    // one achievement.
    EXPECT_EQ(collected.size(), Successful().size());
}

TEST_F(ShippedContent, RecipesSpreadOverSizesAndLevels) {
    const auto recipes = Successful();
    EXPECT_GE(recipes.size(), 24u);
    std::map<int, int> byLevel, bySize;
    for (const FinalResultFormula* recipe : recipes) {
        SCOPED_TRACE(recipe->Name);
        ++byLevel[recipe->lvlOfPoutine];
        ++bySize[recipe->AmountOfIngridients];
        // A two-plate cauldron brews level 1; each upgrade opens the next sizes.
        switch (recipe->lvlOfPoutine) {
            case 1:
                EXPECT_EQ(recipe->AmountOfIngridients, 2);
                break;
            // The one level without a fixed size: it may mix two- and three-ingredient recipes.
            case 2:
                EXPECT_LE(recipe->AmountOfIngridients, 3);
                break;
            case 3:
                EXPECT_EQ(recipe->AmountOfIngridients, 3);
                break;
            case 4:
                EXPECT_EQ(recipe->AmountOfIngridients, 4);
                break;
            default:
                // The loop over levels 1 to 4 below would not notice a recipe outside that range,
                // so it is reported here.
                ADD_FAILURE() << "level " << recipe->lvlOfPoutine;
        }
    }
    // Indexing the map with an absent level yields 0, so an empty level fails the check instead of
    // throwing.
    for (int level = 1; level <= 4; ++level)
        EXPECT_GE(byLevel[level], 5) << "level " << level;
    for (int size = 2; size <= 4; ++size)
        EXPECT_GE(bySize[size], 5) << "size " << size;
}

// Potions used as ingredients also end up in the set, which does no harm because the final loop
// asks about catalogue items alone.
TEST_F(ShippedContent, EveryShopIngredientGoesIntoSomeRecipe) {
    std::set<const Item*> used;
    for (const FinalResultFormula* recipe : Successful()) {
        for (const Item* item : IngredientsOf(*recipe))
            used.insert(item);
    }
    for (const Item* item : content_->Catalogue())
        EXPECT_TRUE(used.contains(item)) << item->Name;
}

TEST_F(ShippedContent, PotionsAsIngredientsAreBrewableFirstAndShownAsSuch) {
    std::set<const FinalResultFormula*> usedAsIngredient;
    for (const FinalResultFormula* recipe : Successful()) {
        SCOPED_TRACE(recipe->Name);
        for (const Item* item : IngredientsOf(*recipe)) {
            // A null result means a shop ingredient, which has no level to compare.
            const FinalResultFormula* potion = RecipeOfPotion(item);
            if (potion == nullptr)
                continue;
            // Collected for the checks below, which compare this actual use with the list of
            // potion ingredients and with the IsItem flags.
            usedAsIngredient.insert(potion);
            // Level 1 is brewable from the shop alone; later potions build on earlier ones.
            EXPECT_LT(potion->lvlOfPoutine, recipe->lvlOfPoutine) << item->Name;
        }
    }
    EXPECT_GE(usedAsIngredient.size(), 6u);
    for (const Item* item : content_->PotionIngredients()) {
        const FinalResultFormula* potion = content_->FindRecipe(item->Name);
        // Fatal because the next line dereferences the recipe.
        ASSERT_NE(potion, nullptr) << item->Name;
        EXPECT_EQ(item->Icon, potion->Image) << item->Name;
        EXPECT_TRUE(usedAsIngredient.contains(potion)) << item->Name << " is used by no recipe";
    }
    // The book's alternative picture slot marks exactly the potions that are also ingredients.
    for (const FinalResultFormula* recipe : Successful()) {
        EXPECT_EQ(recipe->IsItem, usedAsIngredient.contains(recipe)) << recipe->Name;
    }
}

// Recomputes each potion's value from the shop prices up, then checks that the mean value climbs
// with the level and that the stored price of each potion ingredient agrees.
TEST_F(ShippedContent, HigherLevelsAreWorthTheLongerBoil) {
    // The brew's value from shop ingredients: 110 % of the summed base prices, a potion laid as
    // an ingredient counted at its own such value.
    std::map<const FinalResultFormula*, int> values;
    // A lambda cannot name itself, so it receives itself as the first argument. Results are kept
    // in values, so a potion shared by several recipes is worked out once. The recursion ends only
    // if no recipe leads back to itself, which holds as long as potion ingredients come from a
    // strictly lower level.
    const auto valueOf = [&](const auto& self, const FinalResultFormula* recipe) -> int {
        if (values.contains(recipe))
            return values[recipe];
        int sum = 0;
        for (const Item* item : IngredientsOf(*recipe)) {
            const FinalResultFormula* potion = RecipeOfPotion(item);
            // A potion counts at its computed value, not its stored BasePrice, so a wrong stored
            // price shows up in the comparison at the end and does not spread into other values.
            sum += potion != nullptr ? self(self, potion) : item->BasePrice;
        }
        // The fraction is cut off at each stage, not just at the end. Shop prices adding up to 45
        // give 49.5, stored as 49; that potion with a 30-coin ingredient makes 79, then 86.9,
        // stored as 86. Rounding differently here would break the exact price comparison below.
        return values[recipe] = static_cast<int>(static_cast<float>(sum) * 1.1f);
    };
    std::map<int, std::vector<int>> byLevel;
    for (const FinalResultFormula* recipe : Successful()) {
        byLevel[recipe->lvlOfPoutine].push_back(valueOf(valueOf, recipe));
    }
    // Starting from zero means the lowest level merely needs a positive mean. The map iterates in
    // ascending level order, so each later mean is held against the level before it: after a mean
    // of 100, the next must exceed 140.
    double previous = 0;
    for (const auto& [level, list] : byLevel) {
        double mean = 0;
        for (int value : list)
            mean += value;
        mean /= static_cast<double>(list.size());
        EXPECT_GT(mean, previous * 1.4) << "level " << level;
        previous = mean;
    }
    for (const Item* item : content_->PotionIngredients()) {
        // Relies on the loop above having filled values for the successful recipes; at() throws
        // for a recipe that is not there instead of inserting a zero.
        EXPECT_EQ(item->BasePrice, values.at(content_->FindRecipe(item->Name))) << item->Name;
    }
}

TEST_F(ShippedContent, BubbleColoursCanBeToldApart) {
    // Takes the full list, so the failed brew's colour must be as distinct as the others.
    const auto& recipes = content_->Recipes();
    for (const FinalResultFormula* recipe : recipes) {
        SCOPED_TRACE(recipe->Name);
        const Lab own = ToLab(recipe->PotionColor);
        ASSERT_GE(recipe->WrongColors.size(), 2u);
        ASSERT_LE(recipe->WrongColors.size(), 3u);
        for (const Color& wrong : recipe->WrongColors) {
            const Lab other = ToLab(wrong);
            // A small bubble must differ in lightness and in hue, so neither a dim screen nor a
            // colour-blind player confuses it with the right one.
            EXPECT_GE(std::abs(own.L - other.L), 15.0) << wrong.ToHex();
            // Distance in the a-b plane alone, so a large gap in lightness cannot make up for
            // similar hues. Together the two limits put a wrong colour at least about 33.5 away
            // from the right one.
            EXPECT_GE(std::hypot(own.a - other.a, own.b - other.b), 30.0) << wrong.ToHex();
        }
    }
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // Starting after i visits each pair once and keeps a recipe from being compared with
        // itself.
        for (std::size_t j = i + 1; j < recipes.size(); ++j) {
            EXPECT_GE(Difference(recipes[i]->PotionColor, recipes[j]->PotionColor), 20.0)
                << recipes[i]->Name << " / " << recipes[j]->Name;
        }
    }
}

TEST_F(ShippedContent, EveryBubbleColourWearsAShapeOfItsOwnInItsBoil) {
    const BubbleShapes& table = content_->Shapes();
    std::set<std::string> pictures;
    for (const BubbleShape& shape : table.shapes)
        EXPECT_TRUE(pictures.insert(shape.picture.key).second) << shape.name;
    std::set<std::string> used;
    for (const FinalResultFormula* recipe : content_->Recipes()) {
        SCOPED_TRACE(recipe->Name);
        const BubbleShape* own = table.For(recipe->PotionColor);
        ASSERT_NE(own, nullptr) << recipe->PotionColor.ToHex();
        used.insert(own->name);
        for (const Color& wrong : recipe->WrongColors) {
            const BubbleShape* other = table.For(wrong);
            ASSERT_NE(other, nullptr) << wrong.ToHex();
            EXPECT_NE(other, own) << wrong.ToHex();
            used.insert(other->name);
        }
    }
    // A shape no colour of any boil wears is a family left over from content since changed.
    EXPECT_EQ(used.size(), table.shapes.size());
}

TEST_F(ShippedContent, ColourPairsThatCollapseForColourBlindPlayersDifferInShape) {
    // Under each kind of dichromacy, some right and wrong colours of one boil come out alike;
    // those the shapes must tell apart. Health Potion red beside a moss green is the first a
    // new player meets, and protanopia must find it.
    const BubbleShapes& table = content_->Shapes();
    bool healthCollapses = false;
    for (Perception::Deficiency kind : Perception::kDeficiencies) {
        SCOPED_TRACE(Perception::Name(kind));
        for (const FinalResultFormula* recipe : content_->Recipes()) {
            const Color own = Perception::Simulate(recipe->PotionColor, kind);
            for (const Color& wrong : recipe->WrongColors) {
                if (Perception::Difference(own, Perception::Simulate(wrong, kind)) >= 20.0)
                    continue;
                EXPECT_NE(table.For(recipe->PotionColor), table.For(wrong))
                    << recipe->Name << " " << wrong.ToHex();
                healthCollapses |=
                    kind == Perception::Deficiency::Protanopia && recipe->Name == "Health Potion";
            }
        }
    }
    EXPECT_TRUE(healthCollapses);
}

TEST_F(ShippedContent, PotionPicturesSwapTheBottleMarkersForTheirColour) {
    const FinalResultFormula* health = content_->FindRecipe("Health Potion");
    ASSERT_NE(health, nullptr);
    // Each pair after the question mark reads marker=replacement. The second replacement lies 45 %
    // of the way from the first towards white (e0 to ee), and the third is 65 % of the first (e0
    // to 92).
    EXPECT_EQ(health->Image.key,
              "potions/flask_heart.svg?ff00ff=e02f3c&ff66ff=ee8d94&990099=921f27");
    for (const FinalResultFormula* recipe : Successful()) {
        // The potion's own colour must be the first replacement, directly after the question mark.
        // substr drops the leading # and anything past six digits. For the Health Potion both
        // sides are 24. If the pair is absent, find gives npos, which cannot equal the right side:
        // that is 0 without a question mark and a small index with one.
        EXPECT_EQ(recipe->Image.key.find("ff00ff=" + recipe->PotionColor.ToHex().substr(1, 6)),
                  recipe->Image.key.find('?') + 1)
            << recipe->Name;
    }
}

TEST_F(ShippedContent, OneMurkyFailedBrew) {
    const FinalResultFormula* failed = content_->UnsuccessfulRecipe();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->Name, "Failed Brew");
    EXPECT_EQ(failed->Image.key, "potions/failed.svg");
    // Counts the flag over all recipes, so a second failed brew is caught even though
    // UnsuccessfulRecipe() returns just one.
    EXPECT_EQ(std::count_if(content_->Recipes().begin(), content_->Recipes().end(),
                            [](const FinalResultFormula* r) { return r->IsUnsuccesfulPotion; }),
              1);
    const Lab murk = ToLab(failed->PotionColor);
    // The distance from the grey axis is the colour's chroma; a low value together with limited
    // lightness makes the brew look dull and dark.
    EXPECT_LT(std::hypot(murk.a, murk.b), 25.0);
    EXPECT_LT(murk.L, 60.0);
}

TEST_F(ShippedContent, EveryCueHasItsClip) {
    for (std::string_view name : SoundCue::RequiredNames()) {
        const auto& sounds = content_->Sounds();
        const auto cue = std::find_if(sounds.begin(), sounds.end(),
                                      [&](const SoundCue& s) { return s.name == name; });
        // Fatal because the next line dereferences the iterator, so the test stops at the first
        // required name without a cue.
        ASSERT_NE(cue, sounds.end()) << name;
        EXPECT_EQ(cue->clip, std::string(name) + ".wav");
    }
    // The sound output plays clips from assets/sounds: a cue whose file is missing is silent.
    for (const SoundCue& cue : content_->Sounds()) {
        // Goes over the loaded cues, so one outside the required names also needs its file.
        EXPECT_TRUE(std::filesystem::is_regular_file(kSourceDir / "assets" / "sounds" / cue.clip))
            << cue.clip;
    }
}

TEST_F(ShippedContent, BubblesBurstOnScreen) {
    const auto& mini = content_->Scene().MiniGame;
    // Bubbles rise one world unit per second from the spawn line; the view's top edge is at +5.
    constexpr float kRisingSpeed = 1.0f;
    constexpr float kTopOfView = 5.0f;
    // The check allows for a bubble 1.2 times the base scale and treats that scale as its width in
    // world units.
    const float largest = mini.NormalBubbleBaseScale.x * 1.2f;
    // Adds half the width because the top of the bubble, not its centre, must still be in view
    // when its time runs out. Spawned at -4 with 7 seconds to live and a scale of 1, it would
    // reach -4 + 7 + 0.6 = 3.6, below the edge at 5.
    EXPECT_LT(mini.SpawnY + mini.NormalBubbleLifeTime * kRisingSpeed + largest / 2, kTopOfView);
    // For the ad bubble the centre alone is held below the edge; its size does not enter.
    EXPECT_LT(mini.SpawnY + static_cast<float>(mini.AdBubbleLifeTime) * kRisingSpeed, kTopOfView);
}

}  // namespace
}  // namespace cauldron
