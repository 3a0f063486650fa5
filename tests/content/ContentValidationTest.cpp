/*
 * Runs a table of single faults against the content loader and demands one exact error line for
 * each. Every case gets its own ContentFolder, applies its fault to the documents in memory or to
 * the replacement texts, writes the folder and loads it together with the real assets. The load
 * must throw a ContentError whose text is the file's path followed by the expected message. Small
 * accessor functions reach into the nested JSON by zero-based position, so the cases depend on the
 * order in which ContentFolder lists its entries.
 */
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentError.h"
#include "content/ContentFolder.h"
#include "content/ContentLoader.h"

namespace cauldron {
namespace {

using nlohmann::json;
using test::ContentFolder;

// One fault written into the small valid folder, and the one line that start-up must stop with.
struct FaultCase {
    // Used as the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The file that the error must name, which need not be the one the fault edits.
    // PotionWithoutIngredientEntry empties a list of ingredients.json, yet the error points at
    // recipes.json, where the reference no longer resolves.
    const char* file;
    // Runs before the folder is written, so it may edit a document or call Replace or Remove.
    std::function<void(ContentFolder&)> fault;
    std::string message;  // after "<folder>/<file>: "
};

// GoogleTest finds this through the argument's namespace and uses it to describe the parameter in
// its output. Without it the struct would be shown as raw bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// Returns a reference, so an assignment through it changes the folder's own document. Index 0 is
// Sunrise Tonic, 1 Night Draught and 2 Failed Brew. Messages count from one, so the entry at index
// 1 is "recipe #2" once its name is empty. An index past the end would add null entries instead of
// failing, and an unknown key would add a field.
json& Recipe(ContentFolder& f, int i) {
    return f.recipes["recipes"][i];
}
// Reaches the shop catalogue only: 0 Toad Eye, 1 Moonpetal, 2 Bat Wing, 3 Glowcap. Cases about
// potion ingredients go to their own list directly.
json& Ingredient(ContentFolder& f, int i) {
    return f.ingredients["catalogue"][i];
}
// Index 0 is the Zombie and 1 the Knight.
json& Visitor(ContentFolder& f, int i) {
    return f.characters["characters"][i];
}
// Index 0 is "Courage", which wants quality 2, and 1 is "Night", which takes any quality. The
// Knight has two tasks, so one can be broken while the other stays valid.
json& KnightTask(ContentFolder& f, int i) {
    return Visitor(f, 1)["tasks"][i];
}
// The folder has a single achievement, so 0 is the one index that finds an entry.
json& Achievement(ContentFolder& f, int i) {
    return f.achievements["achievements"][i];
}
// Index 0 is Idle, 1 Throw and 2 Book. Keys inside a clip are zero-based here as well, while
// messages count them from one: keys[1] of Throw is reported as key #2.
json& Clip(ContentFolder& f, int i) {
    return f.animations["Alchemist"]["clips"][i];
}
// Takes a position, not a step number: Step(f, 13) is the tour's step 14.
json& Step(ContentFolder& f, int i) {
    return f.tutorial["steps"][i];
}
// Takes a position, not a level. Index 2 holds level 4 and index 3 holds level 3, so erasing index
// 3 is what leaves level 3 without a range.
json& Counts(ContentFolder& f, int i) {
    return f.scene["MiniGame"]["BubbleCounts"][i];
}

// Each message is compared in full, so rewording an error in the loader means changing its case
// here. A fault may leave other entries wrong as well: renaming Night Draught also strands the
// task and the achievement that ask for it. The expected line is then the one the load stops with
// first, which ties such cases to the order of the loader's checks. In MalformedJson the stray
// brace is at column 14 because four spaces, eight characters and one more space precede it.
const FaultCase kFaults[] = {
    // Reading and parsing.
    {"MissingFile", "ingredients.json", [](ContentFolder& f) { f.Remove("ingredients.json"); },
     "cannot be read: No such file or directory"},
    {"MalformedJson", "recipes.json",
     [](ContentFolder& f) { f.Replace("recipes.json", "{\n  \"recipes\": [\n    {\"Name\": }\n"); },
     "not valid JSON: parse error at line 3, column 14: syntax error while parsing value - "
     "unexpected '}'; expected '[', '{', or a literal"},
    {"RepeatedKey", "recipes.json",
     [](ContentFolder& f) {
         // A JSON object in memory keeps one value per key, so a repeated key can only be given as
         // raw text. The entry also lacks most recipe fields, so the repeat has to be reported
         // before any missing field is.
         f.Replace("recipes.json",
                   R"({"recipes": [{"Name": "A", "lvlOfPoutine": 1, "lvlOfPoutine": 2}]})");
     },
     "key \"lvlOfPoutine\" appears twice in one object"},
    {"RootNotAnObject", "sounds.json", [](ContentFolder& f) { f.Replace("sounds.json", "[]"); },
     "expected an object, got []"},

    // Fields: presence, type, spelling.
    {"MissingField", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 1).erase("BasePrice"); },
     "ingredient \"Moonpetal\": field \"BasePrice\": missing"},
    {"WrongType", "recipes.json", [](ContentFolder& f) { Recipe(f, 0)["lvlOfPoutine"] = "1"; },
     "recipe \"Sunrise Tonic\": field \"lvlOfPoutine\": expected a whole number, got \"1\""},
    {"FractionForWholeNumber", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 0)["BasePrice"] = 20.5; },
     "ingredient \"Toad Eye\": field \"BasePrice\": expected a whole number, got 20.5"},
    {"UnknownField", "recipes.json", [](ContentFolder& f) { Recipe(f, 0)["isItem"] = true; },
     "recipe \"Sunrise Tonic\": field \"isItem\": is not a field of this entry"},
    {"EntryWithoutName", "recipes.json", [](ContentFolder& f) { Recipe(f, 1)["Name"] = ""; },
     "recipe #2: field \"Name\": must not be empty"},

    // References.
    {"IngredientNamesNothing", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 1)["ThirdIngridient"] = "Moon Petal"; },
     "recipe \"Night Draught\": field \"ThirdIngridient\": \"Moon Petal\" names no ingredient"},
    {"NamesDifferOnlyInCase", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 0)["FirstIngridient"] = "toad eye"; },
     "recipe \"Sunrise Tonic\": field \"FirstIngridient\": \"toad eye\" names no ingredient"},
    {"PotionWithoutIngredientEntry", "recipes.json",
     [](ContentFolder& f) { f.ingredients["potionIngredients"] = json::array(); },
     "recipe \"Night Draught\": field \"FirstIngridient\": \"Sunrise Tonic\" names no "
     "ingredient; a potion used as an ingredient needs an entry in \"potionIngredients\" of "
     "ingredients.json"},
    {"PotionIngredientNamesNoRecipe", "ingredients.json",
     [](ContentFolder& f) {
         // Both the id and the name are unused elsewhere, which leaves the missing recipe as the
         // only fault.
         f.ingredients["potionIngredients"].push_back({{"id", 102}, {"Name", "Dusk Tonic"}});
     },
     "potion ingredient \"Dusk Tonic\": field \"Name\": names no recipe"},
    {"PotionIngredientIsTheFailedBrew", "ingredients.json",
     [](ContentFolder& f) {
         // This name does belong to a recipe, so the entry passes the check of the case above and
         // is turned down for pointing at the failed brew.
         f.ingredients["potionIngredients"].push_back({{"id", 102}, {"Name", "Failed Brew"}});
     },
     "potion ingredient \"Failed Brew\": field \"Name\": names the unsuccessful recipe, which "
     "no recipe can use"},
    {"RecipeNeedsItsOwnPotion", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 0)["SecondIngridient"] = "Sunrise Tonic"; },
     "recipe \"Sunrise Tonic\": field \"SecondIngridient\": \"Sunrise Tonic\" is this recipe's "
     "own potion"},
    {"RecipesNeedEachOther", "recipes.json",
     [](ContentFolder& f) {
         // Sunrise Tonic can name Night Draught as an ingredient only if that potion has an entry
         // here. Without this line the load would stop at an unresolved name, not at the circle.
         f.ingredients["potionIngredients"].push_back({{"id", 102}, {"Name", "Night Draught"}});
         // Closes the circle: Night Draught already takes Sunrise Tonic in its first slot. The
         // error is expected on Night Draught, although the edit is made to the other recipe.
         Recipe(f, 0)["SecondIngridient"] = "Night Draught";
     },
     "recipe \"Night Draught\": field \"FirstIngridient\": \"Sunrise Tonic\" cannot be brewed "
     "without this recipe's own potion"},

    // Uniqueness.
    {"DuplicateIngredientName", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 2)["Name"] = "Toad Eye"; },
     "ingredient \"Toad Eye\": field \"Name\": \"Toad Eye\" is already the name of another "
     "ingredient"},
    {"PotionIngredientTakesShopName", "ingredients.json",
     [](ContentFolder& f) { f.ingredients["potionIngredients"][0]["Name"] = "Bat Wing"; },
     "potion ingredient \"Bat Wing\": field \"Name\": \"Bat Wing\" is already the name of "
     "another ingredient"},
    {"DuplicateId", "ingredients.json",
     [](ContentFolder& f) { f.ingredients["potionIngredients"][0]["id"] = 2; },
     "potion ingredient \"Sunrise Tonic\": field \"id\": 2 is already the id of ingredient "
     "\"Moonpetal\""},
    {"DuplicateRecipeName", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 1)["Name"] = "Sunrise Tonic"; },
     "recipe \"Sunrise Tonic\": field \"Name\": another recipe already has this name"},
    {"RecipeTakesShopName", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 1)["Name"] = "Bat Wing"; },
     "recipe \"Bat Wing\": field \"Name\": \"Bat Wing\" is a shop ingredient's name; a laid "
     "potion would count as it"},
    {"SameIngredientsAsEarlierRecipe", "recipes.json",
     [](ContentFolder& f) {
         // Night Draught gets Sunrise Tonic's two ingredients in swapped order, which shows that
         // the comparison of recipes ignores the order of the slots.
         Recipe(f, 1)["FirstIngridient"] = "Moonpetal";
         Recipe(f, 1)["SecondIngridient"] = "Toad Eye";
         // The amount must drop to 2 along with the third slot. Otherwise the recipe would break
         // the rule that the amount equals the number of filled slots, and the case would no
         // longer isolate the clash.
         Recipe(f, 1)["AmountOfIngridients"] = 2;
         Recipe(f, 1).erase("ThirdIngridient");
     },
     "recipe \"Night Draught\": its ingredients are those of recipe \"Sunrise Tonic\", which "
     "comes first and always wins the match"},

    // Recipe sizes and levels.
    {"SizeAboveFour", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 1)["AmountOfIngridients"] = 5; },
     "recipe \"Night Draught\": field \"AmountOfIngridients\": 5 is outside 2..4"},
    {"SizeOne", "recipes.json", [](ContentFolder& f) { Recipe(f, 0)["AmountOfIngridients"] = 1; },
     "recipe \"Sunrise Tonic\": field \"AmountOfIngridients\": 1 is outside 2..4"},
    {"SizeDisagreesWithSlots", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 1)["AmountOfIngridients"] = 2; },
     "recipe \"Night Draught\": field \"AmountOfIngridients\": 2, but 3 ingredients are given"},
    {"SlotSkipped", "recipes.json",
     [](ContentFolder& f) {
         // The ingredient moves from the third slot to the fourth, so three are still given and
         // the amount of 3 still agrees. Only the gap is wrong.
         Recipe(f, 1)["ForthIngridient"] = Recipe(f, 1)["ThirdIngridient"];
         // Must come after the copy, since reading an erased key would insert a null in its place.
         Recipe(f, 1).erase("ThirdIngridient");
     },
     "recipe \"Night Draught\": field \"ForthIngridient\": given without \"ThirdIngridient\"; "
     "slots fill in order"},
    {"LevelZero", "recipes.json", [](ContentFolder& f) { Recipe(f, 0)["lvlOfPoutine"] = 0; },
     "recipe \"Sunrise Tonic\": field \"lvlOfPoutine\": 0 is outside 1..4"},
    {"LevelFive", "recipes.json", [](ContentFolder& f) { Recipe(f, 2)["lvlOfPoutine"] = 5; },
     "recipe \"Failed Brew\": field \"lvlOfPoutine\": 5 is outside 1..4"},

    // Colours and pictures.
    {"NoWrongColour", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 0)["WrongColors"] = json::array(); },
     "recipe \"Sunrise Tonic\": field \"WrongColors\": lists no colour; the mini-game needs one "
     "for its wrong bubbles"},
    {"BadColourText", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 0)["PotionColor"] = "#f57a1g"; },
     "recipe \"Sunrise Tonic\": field \"PotionColor\": \"#f57a1g\" is not a colour; write "
     "#rrggbb or #rrggbbaa"},
    {"BadWrongColour", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 1)["WrongColors"][1] = "purple"; },
     "recipe \"Night Draught\": field \"WrongColors[1]\": \"purple\" is not a colour; write "
     "#rrggbb or #rrggbbaa"},
    {"UnknownBottle", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 0)["Bottle"] = "flask_oval"; },
     "recipe \"Sunrise Tonic\": field \"Bottle\": \"flask_oval\" names no bottle shape; the "
     "shapes are flask_round, flask_tall, vial, flask_square, flask_heart"},
    {"BottleAndImage", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 0)["Image"] = "potions/x.svg"; },
     "recipe \"Sunrise Tonic\": give either \"Bottle\" or \"Image\", not both"},
    {"IconOutsideTheGame", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 0)["Icon"] = "../../etc/passwd"; },
     "ingredient \"Toad Eye\": field \"Icon\": \"../../etc/passwd\" is not a relative path "
     "inside the game's folders"},

    // Pictures and sounds the content names must be in the assets folder.
    {"IconFileMissing", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 1)["Icon"] = "ingredients/moon_petal.svg"; },
     "ingredient \"Moonpetal\": field \"Icon\": \"ingredients/moon_petal.svg\" is not a "
     "picture under assets/sprites"},
    {"ImageFileMissing", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 2)["Image"] = "potions/failure.svg?ff00ff=123456"; },
     "recipe \"Failed Brew\": field \"Image\": \"potions/failure.svg\" is not a picture under "
     "assets/sprites"},
    {"CharacterIconMissing", "characters.json",
     [](ContentFolder& f) { Visitor(f, 1)["CharacterIcon"] = "characters/night.svg"; },
     "character \"Knight\": field \"CharacterIcon\": \"characters/night.svg\" is not a picture "
     "under assets/sprites"},
    {"TypingClipMissing", "characters.json",
     [](ContentFolder& f) { Visitor(f, 0)["TypingClip"] = "Typing.ogg"; },
     "character \"Zombie\": field \"TypingClip\": \"Typing.ogg\" is not a sound under "
     "assets/sounds"},
    {"SoundClipMissing", "sounds.json",
     [](ContentFolder& f) { f.sounds["sounds"][5]["clip"] = "Winning.wav"; },
     "sound \"Win\": field \"clip\": \"Winning.wav\" is not a sound under assets/sounds"},
    {"ClipPictureMissing", "animations.json",
     [](ContentFolder& f) { Clip(f, 1)["keys"][0]["picture"] = "workshop/alchemist_throws.svg"; },
     "clip \"Throw\": key #1: field \"picture\": \"workshop/alchemist_throws.svg\" is not a "
     "picture under assets/sprites"},
    {"PictureFolderGivenAsPicture", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 0)["Icon"] = "ingredients"; },
     "ingredient \"Toad Eye\": field \"Icon\": \"ingredients\" is not a picture under "
     "assets/sprites"},

    // The unsuccessful recipe.
    {"NoUnsuccessfulRecipe", "recipes.json",
     [](ContentFolder& f) { f.recipes["recipes"].erase(2); },
     "no recipe has \"IsUnsuccesfulPotion\" set; exactly one must stand for a failed brew"},
    {"TwoUnsuccessfulRecipes", "recipes.json",
     [](ContentFolder& f) {
         // Copies the failed brew with its flag still set, which makes two unsuccessful recipes.
         f.recipes["recipes"].push_back(Recipe(f, 2));
         // The new name keeps the copy from also being a duplicate by name. The later of the two
         // recipes is the one reported.
         f.recipes["recipes"].back()["Name"] = "Second Failure";
     },
     "recipe \"Second Failure\": field \"IsUnsuccesfulPotion\": \"Failed Brew\" is already the "
     "unsuccessful recipe; there must be exactly one"},
    {"UnsuccessfulRecipeWithIngredients", "recipes.json",
     [](ContentFolder& f) { Recipe(f, 2)["FirstIngridient"] = "Toad Eye"; },
     "recipe \"Failed Brew\": field \"FirstIngridient\": the unsuccessful recipe takes no "
     "ingredients; it is what a brew that matches nothing yields"},

    // Prices.
    {"FreeIngredient", "ingredients.json",
     [](ContentFolder& f) { Ingredient(f, 0)["BasePrice"] = 0; },
     "ingredient \"Toad Eye\": field \"BasePrice\": 0 is outside 1..1000000"},
    {"PriceBelowBase", "ingredients.json", [](ContentFolder& f) { Ingredient(f, 1)["Price"] = 30; },
     "ingredient \"Moonpetal\": field \"Price\": 30 is below the base price 35, the floor of "
     "the shop price"},

    // Scene values.
    {"RangeCanGiveZeroBubbles", "scene.json", [](ContentFolder& f) { Counts(f, 2)["Min"] = 0; },
     "section \"MiniGame.BubbleCounts[2]\": field \"Min\": 0 can give no bubble; the mini-game "
     "needs at least one"},
    {"RangeMinAboveMax", "scene.json", [](ContentFolder& f) { Counts(f, 0)["Max"] = 1; },
     "section \"MiniGame.BubbleCounts[0]\": field \"Max\": 1 is below \"Min\" 2"},
    {"RangeMissingForLevel", "scene.json",
     [](ContentFolder& f) { f.scene["MiniGame"]["BubbleCounts"].erase(3); },
     "section \"MiniGame\": field \"BubbleCounts\": has no range for level 3"},
    {"RangeLevelTwice", "scene.json", [](ContentFolder& f) { Counts(f, 3)["Level"] = 1; },
     "section \"MiniGame.BubbleCounts[3]\": field \"Level\": level 1 has a range already"},
    {"BubbleTooSmallToShow", "scene.json",
     [](ContentFolder& f) {
         // The x scale sits exactly on the limit. The rule asks for more than 0.01, so equality is
         // already a fault, while y and z stay valid.
         f.scene["MiniGame"]["NormalBubble"]["baseScale"] = {0.01, 0.5, 1};
     },
     "section \"MiniGame.NormalBubble\": field \"baseScale\": [0.01,0.5,1] has an x not above "
     "0.01, so the bubble would never show"},
    {"NoCapPeriod", "scene.json",
     [](ContentFolder& f) { f.scene["Shop"]["MinutesToUpdateCap"] = 0; },
     "section \"Shop\": field \"MinutesToUpdateCap\": 0 is not above 0 minutes"},

    // Sounds.
    {"MissingCue", "sounds.json", [](ContentFolder& f) { f.sounds["sounds"].erase(10); },
     "sound \"Splash\": missing; the game plays this cue"},
    {"CueListedTwice", "sounds.json",
     [](ContentFolder& f) { f.sounds["sounds"].push_back(f.sounds["sounds"][0]); },
     "sound \"ButtonClick\": field \"name\": another sound already has this name"},
    {"VolumeAboveOne", "sounds.json",
     [](ContentFolder& f) { f.sounds["sounds"][5]["volume"] = 1.5; },
     "sound \"Win\": field \"volume\": 1.5 is outside 0..1"},
    {"ClipOutsideTheGame", "sounds.json",
     [](ContentFolder& f) { f.sounds["sounds"][0]["clip"] = "/usr/share/sounds/click.wav"; },
     "sound \"ButtonClick\": field \"clip\": \"/usr/share/sounds/click.wav\" is not a relative "
     "path inside the game's folders"},

    // Characters: every position a quest giver reads must be there.
    {"DialogueForEveryTaskAndOneMore", "characters.json",
     [](ContentFolder& f) { Visitor(f, 1)["dialogues"].erase(2); },
     "character \"Knight\": field \"dialogues\": lists 2 for 2 tasks; it needs one per task and "
     "one more, whose reload line is shown while the last task waits"},
    {"DialogueWithoutReloadLine", "characters.json",
     [](ContentFolder& f) { Visitor(f, 0)["dialogues"][1]["sentencesAtReload"] = json::array(); },
     "character \"Zombie\": dialogue #2: field \"sentencesAtReload\": is empty; the reload view "
     "shows its first line"},
    {"TaskWithoutOpeningLines", "characters.json",
     [](ContentFolder& f) { Visitor(f, 1)["dialogues"][0].erase("sentences"); },
     "character \"Knight\": dialogue #1: field \"sentences\": is empty; the task is presented "
     "with these lines"},
    {"EmptyLine", "characters.json",
     [](ContentFolder& f) { Visitor(f, 0)["dialogues"][0]["sentences"][1] = ""; },
     "character \"Zombie\": dialogue #1: field \"sentences\": line 2 is \"\"; each line is a "
     "non-empty text"},
    {"NoTasks", "characters.json", [](ContentFolder& f) { Visitor(f, 1)["tasks"] = json::array(); },
     "character \"Knight\": field \"tasks\": lists no task; the last one repeats, so there must "
     "be one"},
    {"UnknownRecipe", "characters.json",
     [](ContentFolder& f) {
         // A near miss of "Night Draught": names have to match exactly, and the message quotes the
         // text as it was written.
         KnightTask(f, 1)["TaskRequirements"][0]["RequiredPotion"] = "Night Draft";
     },
     "character \"Knight\": task \"Night\": requirement #1: field \"RequiredPotion\": \"Night "
     "Draft\" names no recipe"},
    {"FailedBrewWanted", "characters.json",
     [](ContentFolder& f) {
         // This recipe exists, so the lookup succeeds and the request is refused because it is the
         // failed brew.
         KnightTask(f, 0)["TaskRequirements"][0]["RequiredPotion"] = "Failed Brew";
     },
     "character \"Knight\": task \"Courage\": requirement #1: field \"RequiredPotion\": "
     "\"Failed Brew\" is the failed brew, which no one wants"},
    {"QualityAboveFour", "characters.json",
     [](ContentFolder& f) { KnightTask(f, 0)["TaskRequirements"][0]["RequirementLevel"] = 5; },
     "character \"Knight\": task \"Courage\": requirement #1: field \"RequirementLevel\": 5 is "
     "outside 0..4 (0 takes any quality)"},
    {"ThreeRequirements", "characters.json",
     [](ContentFolder& f) {
         // The task starts with one requirement, and two copies of it bring the list to three, one
         // above the limit of two. The copies are valid in themselves, so only the count is at
         // fault.
         json& list = KnightTask(f, 0)["TaskRequirements"];
         list.push_back(list[0]);
         list.push_back(list[0]);
     },
     "character \"Knight\": task \"Courage\": field \"TaskRequirements\": lists 3 potions; a "
     "task asks for one or two"},
    {"NoReward", "characters.json",
     [](ContentFolder& f) { KnightTask(f, 1)["TaskRewards"] = json::array(); },
     "character \"Knight\": task \"Night\": field \"TaskRewards\": lists no ingredient; the "
     "reward panel shows the first one"},
    {"RewardNotSold", "characters.json",
     [](ContentFolder& f) { KnightTask(f, 1)["TaskRewards"][0]["RewardItem"] = "Sunrise Tonic"; },
     "character \"Knight\": task \"Night\": reward #1: field \"RewardItem\": \"Sunrise Tonic\" "
     "names no shop ingredient"},
    {"DelayInHoursNotMinutes", "characters.json",
     [](ContentFolder& f) { KnightTask(f, 0)["TaskDelayInMinutes"] = 20000; },
     "character \"Knight\": task \"Courage\": field \"TaskDelayInMinutes\": 20000 is outside "
     "0..10080 minutes (a week)"},
    {"NoDelay", "characters.json",
     [](ContentFolder& f) { KnightTask(f, 0)["TaskDelayInMinutes"] = 0; },
     "character \"Knight\": task \"Courage\": field \"TaskDelayInMinutes\": 0 is outside "
     "0..10080 minutes (a week)"},
    {"OpensNobody", "characters.json",
     [](ContentFolder& f) { Visitor(f, 0)["tasks"][0]["CharacterToOpen"] = "Knigt"; },
     "character \"Zombie\": task \"Cold Feet\": field \"CharacterToOpen\": \"Knigt\" names no "
     "character"},
    {"QuestGiverTwice", "characters.json",
     [](ContentFolder& f) {
         // A copy by value, so changing it leaves the Knight as he was and the list can grow
         // without affecting it.
         json copy = Visitor(f, 1);
         // Only the character's name changes. The quest giver stays "Knight", which confines the
         // clash to that field.
         copy["CharacterName"] = "Squire";
         f.characters["characters"].push_back(copy);
     },
     "character \"Squire\": field \"QuestGiver\": \"Knight\" already plays another character"},
    {"CharacterTwice", "characters.json",
     [](ContentFolder& f) {
         // The counterpart of the case above: here the name is kept and the quest giver becomes
         // one that no other character uses.
         json copy = Visitor(f, 1);
         copy["QuestGiver"] = "Mage";
         f.characters["characters"].push_back(copy);
     },
     "character \"Knight\": field \"CharacterName\": another character already has this name"},
    {"NoZombie", "characters.json", [](ContentFolder& f) { f.characters["characters"].erase(0); },
     "no character is named \"Zombie\"; a new game starts with that one"},
    {"ZombiePlayedByAnother", "characters.json",
     [](ContentFolder& f) { Visitor(f, 0)["QuestGiver"] = "Mage"; },
     "character \"Zombie\": field \"QuestGiver\": the character \"Zombie\" and the quest giver "
     "\"Zombie\" go together: that quest giver loads every character's progress"},

    // Achievements: what they collect and what they pay.
    {"AchievementUnknownRecipe", "achievements.json",
     [](ContentFolder& f) { Achievement(f, 0)["PotionsInAchivement"][1] = "Night Draft"; },
     "achievement \"First Light\": field \"PotionsInAchivement\": \"Night Draft\" names no "
     "recipe"},
    {"AchievementCollectsTheFailedBrew", "achievements.json",
     [](ContentFolder& f) { Achievement(f, 0)["PotionsInAchivement"][0] = "Failed Brew"; },
     "achievement \"First Light\": field \"PotionsInAchivement\": \"Failed Brew\" is the "
     "failed brew"},
    {"AchievementNameTwice", "achievements.json",
     [](ContentFolder& f) { f.achievements["achievements"].push_back(Achievement(f, 0)); },
     "achievement \"First Light\": field \"AchivementName\": another achievement already has "
     "this name"},
    {"RewardIngredientNotSold", "achievements.json",
     [](ContentFolder& f) { Achievement(f, 0)["Reward"]["RewardItem"][1] = "Sunrise Tonic"; },
     "achievement \"First Light\": field \"Reward\": field \"RewardItem\": \"Sunrise Tonic\" "
     "names no ingredient of the shop's catalogue"},
    {"RewardNegativeCoins", "achievements.json",
     [](ContentFolder& f) { Achievement(f, 0)["Reward"]["Coins"] = -5; },
     "achievement \"First Light\": field \"Reward\": field \"Coins\": -5 is below 0"},
    {"RewardPaysNothing", "achievements.json",
     [](ContentFolder& f) { Achievement(f, 0)["Reward"] = json::object(); },
     "achievement \"First Light\": field \"Reward\": pays nothing; give \"Coins\", "
     "\"BoilPartsAmount\" or \"RewardItem\""},

    // The alchemist's clips.
    {"ThrowNeverEnds", "animations.json", [](ContentFolder& f) { Clip(f, 1)["keys"].erase(2); },
     "animator \"Alchemist\": field \"transitions\": the clip \"Throw\" that trigger "
     "\"ItemToBoil\" starts never calls \"AnimationFinished\""},
    {"BookNeverOpens", "animations.json",
     [](ContentFolder& f) { f.animations["Alchemist"]["transitions"].erase(1); },
     "animator \"Alchemist\": field \"transitions\": no transition for trigger "
     "\"LearnPotion\", which the game sets"},
    {"UnknownHook", "animations.json",
     [](ContentFolder& f) { Clip(f, 1)["keys"][1]["hook"] = "Splosh"; },
     "clip \"Throw\": key #2: field \"hook\": \"Splosh\" is no hook of the alchemist"},
    {"KeyAfterClipEnd", "animations.json",
     [](ContentFolder& f) { Clip(f, 1)["keys"][2]["time"] = 0.9; },
     "clip \"Throw\": key #3: field \"time\": 0.9 is outside the clip (0..0.6)"},

    // The tour: steps that move on where its events come, and mixes that brew what they teach.
    {"TourTooShort", "tutorial.json", [](ContentFolder& f) { f.tutorial["steps"].erase(14); },
     "field \"steps\": has 14 steps; the tour needs at least 15"},
    {"EventStepThatDoesNotWait", "tutorial.json",
     [](ContentFolder& f) { Step(f, 1)["actionAquired"] = false; },
     "step 2: field \"actionAquired\": this step moves on by a game event and must wait"},
    {"TapStepThatWaits", "tutorial.json",
     [](ContentFolder& f) { Step(f, 13)["actionAquired"] = true; },
     "step 14: field \"actionAquired\": this step has no game event to wait for"},
    {"StepWithoutLines", "tutorial.json",
     [](ContentFolder& f) { Step(f, 0)["sentences"] = json::array(); },
     "step 1: field \"sentences\": is empty; every step shows at least one line"},
    {"FirstMixBrewsNothing", "tutorial.json",
     [](ContentFolder& f) {
         // These are two of Night Draught's three ingredients. A part of a recipe is not a match,
         // so the mix brews nothing, although the shop sells both.
         f.tutorial["itemsToMakeHealth"] = {"Toad Eye", "Bat Wing"};
     },
     "field \"itemsToMakeHealth\": brews no recipe; the first brew must succeed"},
    {"FirstMixTooLargeForTheCauldron", "tutorial.json",
     [](ContentFolder& f) { f.tutorial["itemsToMakeHealth"].push_back("Bat Wing"); },
     "field \"itemsToMakeHealth\": gives 3 ingredients; a new game's cauldron has exactly two "
     "plates"},
    {"SecondMixBrewsARecipe", "tutorial.json",
     [](ContentFolder& f) {
         // Sunrise Tonic's ingredients in reverse order still brew it. Both are in the first mix
         // as well, but the error is about the brewed recipe, so that check has to come before the
         // one for shared ingredients.
         f.tutorial["itemsToMakeUnsuccessful"] = {"Moonpetal", "Toad Eye"};
     },
     "field \"itemsToMakeUnsuccessful\": brews \"Sunrise Tonic\"; it must match none"},
    {"SecondMixRepeatsTheFirst", "tutorial.json",
     [](ContentFolder& f) {
         // Bat Wing with Toad Eye matches no recipe, so this mix passes the check of the previous
         // case and fails only because Toad Eye is shared with the first mix.
         f.tutorial["itemsToMakeUnsuccessful"] = {"Bat Wing", "Toad Eye"};
     },
     "field \"itemsToMakeUnsuccessful\": \"Toad Eye\" is in the first mix too; give a "
     "different one"},
    {"MixOfAnUnsoldIngredient", "tutorial.json",
     [](ContentFolder& f) {
         // Sunrise Tonic may be an ingredient of a recipe, but it is listed under
         // potionIngredients and not in the catalogue, so the tour cannot ask for it.
         f.tutorial["itemsToMakeUnsuccessful"] = {"Bat Wing", "Sunrise Tonic"};
     },
     "field \"itemsToMakeUnsuccessful\": \"Sunrise Tonic\" names no ingredient of the shop's "
     "catalogue"},

    // The bubbles' marks: every colour of a boil wears one, and the right one's is its own.
    {"PotionColourWithoutShape", "bubble_shapes.json",
     [](ContentFolder& f) { f.shapes["shapes"].erase(1); },
     "recipe \"Night Draught\": its PotionColor #4b2370 is in no shape's colours"},
    {"WrongColourWithoutShape", "bubble_shapes.json",
     [](ContentFolder& f) { f.shapes["shapes"][3]["colours"] = {"#f0f08a"}; },
     "recipe \"Sunrise Tonic\": its wrong colour #f0e66a is in no shape's colours"},
    {"WrongColourWearsThePotionsShape", "bubble_shapes.json",
     [](ContentFolder& f) {
         // Takes #f0e66a away from the star first. If it stayed, adding it to another shape would
         // break the rule that a colour belongs to one shape.
         f.shapes["shapes"][3]["colours"] = {"#f0f08a"};
         // Index 0 is the flame, Sunrise Tonic's own shape, so its wrong bubbles would now carry
         // the same mark as the right ones. Night Draught lists the same wrong colour but wears
         // the moon, so it has no such clash. The next case relies on colours being compared
         // without regard to letter case: #9AD0FF equals the drop's #9ad0ff.
         f.shapes["shapes"][0]["colours"].push_back("#f0e66a");
     },
     "recipe \"Sunrise Tonic\": its wrong colour #f0e66a wears the potion's own shape \"flame\", "
     "so only its colour tells the bubbles apart"},
    {"ColourInTwoShapes", "bubble_shapes.json",
     [](ContentFolder& f) { f.shapes["shapes"][4]["colours"].push_back("#9AD0FF"); },
     "shape \"acorn\": field \"colours\": #9ad0ff is already the colour of shape \"drop\"; a "
     "colour wears one shape"},
    {"TwoFamiliesOneShape", "bubble_shapes.json",
     [](ContentFolder& f) { f.shapes["shapes"][4]["picture"] = "bubbles/shapes/star.svg"; },
     "shape \"acorn\": field \"picture\": another shape already draws this picture"},
    {"ShapeNotDrawn", "bubble_shapes.json",
     [](ContentFolder& f) { f.shapes["shapes"][4]["picture"] = "bubbles/shapes/skull.svg"; },
     "shape \"acorn\": field \"picture\": \"bubbles/shapes/skull.svg\" is not a picture under "
     "assets/sprites"},
};

// Holds no state of its own. The folder is created in the test body, so each case works in a
// separate temporary directory.
class ContentFault : public testing::TestWithParam<FaultCase> {};

// The body runs once per table row. The order is fixed: the fault first, then Write, then Load,
// because Write takes the documents as they stand at that moment.
TEST_P(ContentFault, StopsStartUpWithOneLineNamingFileEntryAndField) {
    const FaultCase& fault = GetParam();
    ContentFolder folder;
    fault.fault(folder);
    folder.Write();

    try {
        // The returned content is dropped, since only the exception matters. The real assets
        // folder is passed, so picture and sound names are checked against existing files.
        ContentLoader::Load(folder.Path(), folder.Assets());
        // Reached only when the load accepts the fault, which means that a check is missing or no
        // longer applies. An exception of another type than ContentError is not caught below and
        // fails the test as well.
        FAIL() << "the content loaded";
    } catch (const ContentError& error) {
        // Shown builds the path the way messages print it, with forward slashes. For the file
        // recipes.json the whole line reads as the folder, "/recipes.json: " and the case's
        // message.
        EXPECT_EQ(error.what(), folder.Shown(fault.file) + ": " + fault.message);
        // The comparison above would accept a line break if the expected message contained one
        // too, so this holds the table itself to single lines. It also runs when that comparison
        // has failed, because EXPECT_EQ does not stop the test.
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
    }
}

// Makes one test from each row of kFaults, so adding a row is enough to add a case.
INSTANTIATE_TEST_SUITE_P(Content, ContentFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             // Names each test after its row, as in a suffix of /MissingFile,
                             // where the default would be the row's index. A single fault can then
                             // be selected by name and keeps that name when rows are moved.
                             return info.param.name;
                         });

}  // namespace
}  // namespace cauldron
