/*
 * Builds the tutorial script and checks it against the recipes and the ingredient catalogue in
 * GameContent, which must therefore be filled first. Mix turns ingredient names into catalogue
 * items, and Brews compares such a mix with the recipes: the first mix has to match one, the
 * second none. The arrow places follow, and then the steps, whose waiting flags must agree with
 * WaitsForEvent. The first failed check ends the read by throwing.
 */
#include "content/TutorialReader.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/JsonEntry.h"
#include "core/Item.h"

namespace cauldron {

namespace {

// The steps after the fourteenth close the tour; the fourteenth closes the quest panel, which
// only works when a step follows it.
constexpr std::size_t kFewestSteps = 15;
// A new game's cauldron has two plates, so each mix fills exactly two.
constexpr std::size_t kMixSize = 2;

// Sorting lets two ingredient lists be compared with == whatever order they were given in.
// Duplicates are kept, so the counts must agree as well as the names.
std::vector<std::string> SortedNames(const std::vector<Item*>& items) {
    std::vector<std::string> names;
    for (const Item* item : items)
        names.push_back(item->Name);
    std::sort(names.begin(), names.end());
    return names;
}

// Gives a recipe's ingredients in the same sorted form as a mix. The size test stops at
// AmountOfIngridients names, so a recipe with an amount of 2 and four filled slots yields its
// first two. A null slot is skipped without using up the amount.
std::vector<std::string> SortedNames(const FinalResultFormula& recipe) {
    std::vector<std::string> names;
    for (const Item* item : {recipe.FirstIngridient, recipe.SecondIngridient,
                             recipe.ThirdIngridient, recipe.ForthIngridient}) {
        if (names.size() < static_cast<std::size_t>(recipe.AmountOfIngridients) && item != nullptr)
            names.push_back(item->Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The recipe a mix brews, or null for none.
const FinalResultFormula* Brews(const std::vector<Item*>& mix, const GameContent& content) {
    const std::vector<std::string> names = SortedNames(mix);
    // Recipes flagged as unsuccessful potions are passed over, so a mix that matches only one of
    // those counts as brewing nothing.
    for (const FinalResultFormula* recipe : content.Recipes()) {
        if (!recipe->IsUnsuccesfulPotion && SortedNames(*recipe) == names)
            return recipe;
    }
    return nullptr;
}

// Resolves the names in one field to items of the shop's catalogue, in the order of the file. The
// pointers returned are the catalogue's own, so they are usable only while those items live.
std::vector<Item*> Mix(const JsonEntry& root, std::string_view field, const GameContent& content) {
    const nlohmann::json& list = root.List(field);
    if (list.size() != kMixSize) {
        root.Fail(field, "gives " + std::to_string(list.size()) +
                             " ingredients; a new game's cauldron has exactly two plates");
    }
    std::vector<Item*> items;
    for (const nlohmann::json& name : list) {
        if (!name.is_string())
            root.Fail(field, "expected ingredient names, got " + JsonEntry::Describe(name));
        const std::string text = name.get<std::string>();
        Item* item = nullptr;
        // The search runs to the end, so if two items shared a name, the later one would be taken.
        for (Item* candidate : content.Catalogue()) {
            if (candidate->Name == text)
                item = candidate;
        }
        if (item == nullptr)
            root.Fail(field, "\"" + text + "\" names no ingredient of the shop's catalogue");
        // Comparing pointers is enough here, because equal names resolve to the same catalogue
        // item.
        if (std::find(items.begin(), items.end(), item) != items.end())
            root.Fail(field,
                      "\"" + text + "\" is given twice; each gift makes an entry of its own");
        items.push_back(item);
    }
    return items;
}

}  // namespace

// Steps count from 1, so a list index must be raised by one before it is passed in. Steps 1 and
// 10, and those from 14 on, do not wait for an event.
bool TutorialReader::WaitsForEvent(int step) {
    return (step >= 2 && step <= 9) || (step >= 11 && step <= 13);
}

TutorialScript TutorialReader::Read(const ContentFile& file, const GameContent& content) {
    const JsonEntry root(file, "", file.Root(),
                         {"textTypeSpeed", "normalBottomTextPos", "itemsToMakeHealth",
                          "itemsToMakeUnsuccessful", "arrow", "steps"});
    TutorialScript script;
    script.textTypeSpeed = root.Number("textTypeSpeed");
    if (!(script.textTypeSpeed > 0.0f && script.textTypeSpeed <= 1.0f))
        root.Fail("textTypeSpeed", root.Shown("textTypeSpeed") + " is outside (0, 1] seconds");
    script.normalBottomTextPos = root.Vector("normalBottomTextPos");

    script.itemsToMakeHealth = Mix(root, "itemsToMakeHealth", content);
    if (Brews(script.itemsToMakeHealth, content) == nullptr)
        root.Fail("itemsToMakeHealth", "brews no recipe; the first brew must succeed");
    script.itemsToMakeUnsuccessful = Mix(root, "itemsToMakeUnsuccessful", content);
    if (const FinalResultFormula* recipe = Brews(script.itemsToMakeUnsuccessful, content))
        root.Fail("itemsToMakeUnsuccessful", "brews \"" + recipe->Name + "\"; it must match none");
    // The two mixes may not share even one ingredient. Both hold pointers into the same catalogue,
    // so comparing addresses finds a shared item.
    for (const Item* item : script.itemsToMakeUnsuccessful) {
        if (std::find(script.itemsToMakeHealth.begin(), script.itemsToMakeHealth.end(), item) !=
            script.itemsToMakeHealth.end()) {
            root.Fail("itemsToMakeUnsuccessful",
                      "\"" + item->Name + "\" is in the first mix too; give a different one");
        }
    }

    // The flag names double as the field names of "arrow", and a flag's position is also its index
    // in arrowPlaces. Reordering kArrowFlags therefore moves each place to another slot.
    const std::vector<std::string_view> flags(TutorialScript::kArrowFlags.begin(),
                                              TutorialScript::kArrowFlags.end());
    const JsonEntry arrow(file, "arrow", root.Object("arrow"), flags);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const Vector3 place = arrow.Vector(flags[i]);
        // The place is read as a three-part vector and its z is dropped.
        script.arrowPlaces[i] = Vector2{place.x, place.y};
    }

    const nlohmann::json& steps = root.List("steps");
    if (steps.size() < kFewestSteps) {
        root.Fail("steps", "has " + std::to_string(steps.size()) +
                               " steps; the tour needs at least " + std::to_string(kFewestSteps));
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const JsonEntry entry(file, "step " + std::to_string(number), steps[i],
                              {"actionAquired", "sentences", "usingBottom", "TextPosition"});
        TutorialDialogue step;
        step.actionAquired = entry.Flag("actionAquired", false);
        // The flag must agree in both directions: step 10 fails with it set, and step 11 fails
        // without it. Inserting a step early in the file shifts the later ones against these fixed
        // numbers.
        if (step.actionAquired != WaitsForEvent(number)) {
            entry.Fail("actionAquired", step.actionAquired
                                            ? "this step has no game event to wait for"
                                            : "this step moves on by a game event and must wait");
        }
        step.usingBottom = entry.Flag("usingBottom", false);
        // Without this field the step keeps the position TutorialDialogue starts with.
        if (entry.Has("TextPosition"))
            step.TextPosition = entry.Vector("TextPosition");
        const nlohmann::json& lines = entry.List("sentences");
        if (lines.empty())
            entry.Fail("sentences", "is empty; every step shows at least one line");
        for (const nlohmann::json& line : lines) {
            // The type test has to come first, since get<std::string>() on another kind of value
            // throws the JSON library's own error, which would not name the step.
            if (!line.is_string() || line.get<std::string>().empty())
                entry.Fail("sentences", "expected lines of text, got " + JsonEntry::Describe(line));
            step.sentences.push_back(line.get<std::string>());
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace cauldron
