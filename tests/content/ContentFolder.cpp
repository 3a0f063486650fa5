/*
 * Builds in memory a consistent set of JSON documents for the game's data folder and puts them on
 * disk on request. The constructor makes the temporary directory and fills the nine public
 * documents; a test may then edit them or register a replacement or removal, and Write hands each
 * one to WriteFile, which looks the file name up in texts_ first. Edits made after Write have no
 * effect until it is called again. The documents refer to each other by name and colour, so
 * changing one entry can invalidate another file.
 */
#include "content/ContentFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "content/SoundCue.h"

namespace cauldron::test {

namespace {

using nlohmann::json;

// Fills the slots from the first on and takes AmountOfIngridients from the list's size, so the two
// agree until a test edits them. The list may hold at most four names, one per entry of slots. Two
// names fill FirstIngridient and SecondIngridient and leave the other two keys out.
json Recipe(const std::string& name, int level, std::vector<std::string> ingredients,
            const std::string& colour, const std::string& bottle) {
    static const char* slots[] = {"FirstIngridient", "SecondIngridient", "ThirdIngridient",
                                  "ForthIngridient"};
    json recipe = {{"Name", name},
                   {"lvlOfPoutine", level},
                   {"AmountOfIngridients", ingredients.size()},
                   {"PotionColor", colour},
                   {"WrongColors", {"#1a2a5a", "#f0e66a"}},
                   {"Bottle", bottle}};
    for (std::size_t i = 0; i < ingredients.size(); ++i)
        recipe[slots[i]] = ingredients[i];
    return recipe;
}

}  // namespace

ContentFolder::ContentFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that ends in
    // a zero byte; the path is copied into a vector for that. The unique name lets several folders
    // exist at once.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cauldron_content_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("no temporary folder");
    path_ = buffer.data();

    // A brace list becomes a JSON object only when each of its elements is a pair starting with a
    // string, and an array otherwise, so a list of entries needs one more level of braces.
    // Moonpetal alone has a Price above its BasePrice, which lets a test tell the two fields
    // apart. The potion ingredient carries no prices, and its name must match a recipe.
    ingredients = {{"catalogue",
                    {{{"id", 1},
                      {"Name", "Toad Eye"},
                      {"Icon", "ingredients/toad_eye.svg"},
                      {"Color", "#4f6b12"},
                      {"BasePrice", 20},
                      {"Price", 20}},
                     {{"id", 2},
                      {"Name", "Moonpetal"},
                      {"Icon", "ingredients/moonpetal.svg"},
                      {"Color", "#4a4f8c"},
                      {"BasePrice", 35},
                      {"Price", 40}},
                     {{"id", 3},
                      {"Name", "Bat Wing"},
                      {"Icon", "ingredients/bat_wing.svg"},
                      {"Color", "#3d2b3f"},
                      {"BasePrice", 22},
                      {"Price", 22}},
                     {{"id", 4},
                      {"Name", "Glowcap"},
                      {"Icon", "ingredients/glowcap.svg"},
                      {"Color", "#3f6b1f"},
                      {"BasePrice", 28},
                      {"Price", 28}}}},
                   {"potionIngredients", {{{"id", 101}, {"Name", "Sunrise Tonic"}}}}};

    // The failed brew has no ingredient slots and no AmountOfIngridients, and names an Image where
    // the other recipes name a Bottle.
    json failed = {{"Name", "Failed Brew"},      {"IsUnsuccesfulPotion", true},
                   {"lvlOfPoutine", 1},          {"PotionColor", "#6e5d48"},
                   {"WrongColors", {"#9ad0ff"}}, {"Image", "potions/failed.svg"}};
    // Tests pick recipes by index, so this order matters. Night Draught can take Sunrise Tonic as
    // an ingredient because potionIngredients has an entry of that name.
    recipes = {
        {"recipes",
         {Recipe("Sunrise Tonic", 1, {"Toad Eye", "Moonpetal"}, "#f57a14", "flask_round"),
          Recipe("Night Draught", 2, {"Sunrise Tonic", "Bat Wing", "Toad Eye"}, "#4b2370", "vial"),
          failed}}};

    // Level 4 stands before level 3, so position and level differ: index 2 holds level 4 and index
    // 3 holds level 3. Level 2 has equal Min and Max, a range of one value.
    scene = {{"MiniGame",
              {{"BubbleCounts",
                {{{"Level", 1}, {"Min", 2}, {"Max", 4}},
                 {{"Level", 2}, {"Min", 3}, {"Max", 3}},
                 {{"Level", 4}, {"Min", 5}, {"Max", 9}},
                 {{"Level", 3}, {"Min", 4}, {"Max", 6}}}},
               {"NormalBubble", {{"BubbleLifeTime", 3.5}, {"baseScale", {0.5, 0.5, 1}}}},
               {"AdBubble", {{"BubbleLifeTime", 5}}},
               {"AdBubbleDelay", 0.5},
               {"SpawnLine",
                {{"y", -1.94},
                 {"NormalMinX", -1.56},
                 {"NormalMaxX", 1.5},
                 {"AdMinX", -0.56},
                 {"AdMaxX", 0.5}}}}},
             {"Shop", {{"MinutesToUpdateCap", 30}, {"Modifier", 50}}}};

    json cues = json::array();
    // Cues follow the order of RequiredNames, and tests that pick a cue by index depend on it. The
    // clip is the name plus an extension, Win giving Win.wav, and has to exist among the assets.
    for (std::string_view name : SoundCue::RequiredNames()) {
        cues.push_back({{"name", name},
                        {"clip", std::string(name) + ".wav"},
                        {"volume", 0.8},
                        {"pitch", 1.0}});
    }
    sounds = {{"sounds", cues}};

    // Two characters: the Zombie, whose one task opens the Knight, and the Knight with two tasks.
    auto task = [](const std::string& title, const std::string& potion, int level) {
        // A RequirementLevel of 0 accepts any quality. CharacterToOpen is left out here and added
        // only to the task that opens someone.
        return json{
            {"NameOfTask", title},
            {"TaskRequirements", {{{"RequiredPotion", potion}, {"RequirementLevel", level}}}},
            {"TaskRewards", {{{"RewardItem", "Toad Eye"}, {"RewardAmount", 1}}}},
            {"CoinReward", 100},
            {"TaskDelayInMinutes", 5}};
    };
    auto dialogue = [](const std::string& word) {
        return json{{"sentences", {word + " one", word + " two"}},
                    {"sentencesAtFinish", {word + " thanks"}},
                    {"sentencesAtReload", {word + " waits", word + " reminds"}}};
    };
    json zombieTask = task("Cold Feet", "Sunrise Tonic", 0);
    zombieTask["CharacterToOpen"] = "Knight";
    // Each character has one dialogue more than it has tasks: two for the Zombie's one task, three
    // for the Knight's two. The extra one needs only reload lines, since no task is presented or
    // finished with it.
    characters = {
        {"characters",
         {{{"CharacterName", "Zombie"},
           {"QuestGiver", "Zombie"},
           {"CharacterIcon", "characters/zombie.svg"},
           {"TypingClip", "TypingLoop.wav"},
           {"tasks", {zombieTask}},
           {"dialogues", {dialogue("Zombie"), {{"sentencesAtReload", {"Zombie rests"}}}}}},
          {{"CharacterName", "Knight"},
           {"QuestGiver", "Knight"},
           {"CharacterIcon", "characters/knight.svg"},
           {"TypingClip", "TypingLoop.wav"},
           {"TypingPitch", 1.2},
           {"tasks", {task("Courage", "Sunrise Tonic", 2), task("Night", "Night Draught", 0)}},
           {"dialogues",
            {dialogue("Knight"),
             dialogue("Knight"),
             {{"sentencesAtReload", {"Knight rests"}}}}}}}}};
    achievements = {{"achievements",
                     {{{"AchivementName", "First Light"},
                       {"ColorOfName", "#8a1424"},
                       {"PotionsInAchivement", {"Sunrise Tonic", "Night Draught"}},
                       {"Reward", {{"Coins", 300}, {"RewardItem", {"Toad Eye", "Toad Eye"}}}}}}}};

    // The clips that a trigger starts have their last hook exactly at their length: Throw calls
    // AnimationFinished at 0.6 and Book calls ReadAnim at 0.5. A key at the very end still counts
    // as inside the clip.
    animations = {
        {"Alchemist",
         {{"clips",
           {{{"name", "Idle"},
             {"length", 1.0},
             {"loop", true},
             {"keys", {{{"time", 0}, {"picture", "workshop/alchemist_idle.svg"}}}}},
            {{"name", "Throw"},
             {"length", 0.6},
             {"next", "Idle"},
             {"keys",
              {{{"time", 0}, {"picture", "workshop/alchemist_throw.svg"}},
               {{"time", 0.3}, {"hook", "Splash"}},
               {{"time", 0.6}, {"hook", "AnimationFinished"}}}}},
            {{"name", "Book"},
             {"length", 0.5},
             {"next", "Idle"},
             {"keys",
              {{{"time", 0}, {"hook", "TakeBook"}, {"picture", "workshop/alchemist_book.svg"}},
               {{"time", 0.5}, {"hook", "ReadAnim"}}}}}}},
          {"transitions",
           {{{"trigger", "ItemToBoil"}, {"to", "Throw"}},
            {{"trigger", "LearnPotion"}, {"to", "Book"}}}}}}};

    // Fifteen steps, each moving on the way its place in the tour needs.
    json steps = json::array();
    for (int step = 1; step <= 15; ++step) {
        // Steps 2 to 9 and 11 to 13 wait for a game event; steps 1, 10, 14 and 15 do not.
        const bool waits = (step >= 2 && step <= 9) || (step >= 11 && step <= 13);
        steps.push_back({{"actionAquired", waits},
                         {"usingBottom", step == 7},
                         {"sentences", {"Step " + std::to_string(step) + "."}}});
    }
    // The first mix is exactly Sunrise Tonic's two ingredients. The second shares nothing with the
    // first and matches no recipe; Glowcap is used by none of them.
    tutorial = {{"textTypeSpeed", 0.02},
                {"normalBottomTextPos", {0, -16, 0}},
                {"itemsToMakeHealth", {"Toad Eye", "Moonpetal"}},
                {"itemsToMakeUnsuccessful", {"Bat Wing", "Glowcap"}},
                {"arrow",
                 {{"Items", {100, 1800, 0}},
                  {"Potion", {540, 1000, 0}},
                  {"Recipes", {540, 260, 0}},
                  {"SellPotion", {240, 260, 0}},
                  {"Quests", {390, 260, 0}}}},
                {"steps", steps}};
    // Every potion colour and wrong colour of the recipes is listed here once. Sunrise Tonic's
    // #f57a14 wears the flame, while its wrong colours wear the drop and the star. A new recipe
    // colour needs a place here too, and a wrong one must not share its potion's shape.
    shapes = {
        {"shapes",
         {{{"name", "flame"}, {"picture", "bubbles/shapes/flame.svg"}, {"colours", {"#f57a14"}}},
          {{"name", "moon"}, {"picture", "bubbles/shapes/moon.svg"}, {"colours", {"#4b2370"}}},
          {{"name", "drop"},
           {"picture", "bubbles/shapes/drop.svg"},
           {"colours", {"#1a2a5a", "#9ad0ff"}}},
          {{"name", "star"}, {"picture", "bubbles/shapes/star.svg"}, {"colours", {"#f0e66a"}}},
          {{"name", "acorn"}, {"picture", "bubbles/shapes/acorn.svg"}, {"colours", {"#6e5d48"}}}}}};
}

ContentFolder::~ContentFolder() {
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Replacements and removals take effect only for the file names listed here. A removal merely
// skips the write, so it does not delete a file that an earlier call wrote.
void ContentFolder::Write() const {
    WriteFile("ingredients.json", ingredients);
    WriteFile("recipes.json", recipes);
    WriteFile("scene.json", scene);
    WriteFile("sounds.json", sounds);
    WriteFile("characters.json", characters);
    WriteFile("achievements.json", achievements);
    WriteFile("animations.json", animations);
    WriteFile("tutorial.json", tutorial);
    WriteFile("bubble_shapes.json", shapes);
}

// A name absent from texts_ gets its document, a name with a text gets that text, and a name with
// an empty optional gets no file.
void ContentFolder::WriteFile(const std::string& fileName, const nlohmann::json& document) const {
    const auto replaced = texts_.find(fileName);
    if (replaced != texts_.end() && !replaced->second)
        return;
    // Binary mode keeps line ends as given, so a replacement text reaches the disk byte for byte.
    std::ofstream out(path_ / fileName, std::ios::binary | std::ios::trunc);
    out << (replaced != texts_.end() ? *replaced->second : document.dump(2));
    // This also catches a failed open, because output to an unopened stream leaves it in a failed
    // state.
    if (!out)
        throw std::runtime_error("cannot write " + fileName);
}

}  // namespace cauldron::test
