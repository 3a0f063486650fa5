/*
 * Reads the recipe list into a GameContent, resolving ingredient names to items that content
 * already holds, so the ingredients must be read before it. A first pass gathers recipe names for
 * better messages; a second reads each recipe in full, compares it with those before it and adds
 * it. The comparison covers names, sets of ingredients and the single unsuccessful recipe. The
 * recipes keep pointers to content's items, through which PotionIngredientLinker later works out
 * their values.
 */
#include "content/RecipesReader.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/JsonEntry.h"
#include "content/PotionPicture.h"

namespace cauldron {

namespace {

// The order is the filling order: ReadIngredients uses an index here as the slot number. The
// spellings are the JSON keys.
constexpr std::array<std::string_view, 4> kSlotFields = {"FirstIngridient", "SecondIngridient",
                                                         "ThirdIngridient", "ForthIngridient"};

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Built from the same array that IsBottleShape searches, so the message cannot disagree with the
// check.
std::string ShapeList() {
    std::string list;
    for (std::string_view shape : PotionPicture::BottleShapes()) {
        list += (list.empty() ? "" : ", ") + std::string(shape);
    }
    return list;
}

// Exactly one of the two fields must be given. An "Image" is used as it is, while a "Bottle" is
// tinted with liquid, so the potion's colour has to be read before this is called.
Picture ReadPicture(const JsonEntry& entry, const AssetFiles& assets, Color liquid) {
    const bool bottle = entry.Has("Bottle");
    const bool image = entry.Has("Image");
    if (bottle && image)
        entry.FailEntry("give either \"Bottle\" or \"Image\", not both");
    if (image) {
        Picture picture{entry.RelativePath("Image")};
        assets.RequirePicture(entry, "Image", picture);
        return picture;
    }
    if (!bottle)
        entry.Fail("Bottle", "missing (or give \"Image\" for a picture of its own)");
    const std::string shape = entry.Text("Bottle");
    // Checked before composing, as Compose puts whatever shape it gets into the path.
    if (!PotionPicture::IsBottleShape(shape)) {
        entry.Fail("Bottle",
                   Quoted(shape) + " names no bottle shape; the shapes are " + ShapeList());
    }
    Picture picture = PotionPicture::Compose(shape, liquid);
    // The composed path is not in the JSON, so a missing picture is blamed on "Bottle", the field
    // that chose it.
    assets.RequirePicture(entry, "Bottle", picture);
    return picture;
}

// Returns content's own item rather than a copy. The linker depends on this: it recognises a
// potion by its address, and prices it sets later are seen through the recipe.
Item* ResolveIngredient(const JsonEntry& entry, std::string_view field, const GameContent& content,
                        const std::vector<std::string>& recipeNames) {
    const std::string name = entry.Text(field);
    Item* item = content.FindIngredient(name);
    if (item != nullptr)
        return item;
    // Only shapes the message. The name fails either way, but if it is a recipe's, the hint says
    // which entry to add.
    const bool isRecipe =
        std::find(recipeNames.begin(), recipeNames.end(), name) != recipeNames.end();
    entry.Fail(field, Quoted(name) + " names no ingredient" +
                          (isRecipe ? "; a potion used as an ingredient needs an entry in "
                                      "\"potionIngredients\" of ingredients.json"
                                    : ""));
}

void ReadIngredients(const JsonEntry& entry, FinalResultFormula& recipe, const GameContent& content,
                     const std::vector<std::string>& recipeNames) {
    // Ingredients are refused here rather than ignored, and the return leaves the amount and slots
    // at their initial values.
    if (recipe.IsUnsuccesfulPotion) {
        for (std::string_view field : {std::string_view("AmountOfIngridients"), kSlotFields[0],
                                       kSlotFields[1], kSlotFields[2], kSlotFields[3]}) {
            if (entry.Has(field)) {
                entry.Fail(field,
                           "the unsuccessful recipe takes no ingredients; it is what a brew "
                           "that matches nothing yields");
            }
        }
        return;
    }
    recipe.AmountOfIngridients = entry.Int("AmountOfIngridients");
    if (recipe.AmountOfIngridients < 2 || recipe.AmountOfIngridients > 4) {
        entry.Fail("AmountOfIngridients",
                   std::to_string(recipe.AmountOfIngridients) + " is outside 2..4");
    }
    // Slots fill in order, so a later slot without the one before it is a slip of the author's.
    std::size_t given = 0;
    for (std::size_t slot = 0; slot < kSlotFields.size(); ++slot) {
        if (!entry.Has(kSlotFields[slot]))
            continue;
        // given is both the count so far and the index of the next slot to fill. With only the
        // first and third fields present, slot 2 meets given 1, and the message says the third is
        // given without the second.
        if (slot != given) {
            entry.Fail(kSlotFields[slot],
                       "given without " + Quoted(kSlotFields[given]) + "; slots fill in order");
        }
        ++given;
    }
    // Catches gaps at the end, which the loop cannot see: an amount of 3 with only the first two
    // fields filled.
    if (given != static_cast<std::size_t>(recipe.AmountOfIngridients)) {
        entry.Fail("AmountOfIngridients", std::to_string(recipe.AmountOfIngridients) + ", but " +
                                              std::to_string(given) + " ingredients are given");
    }
    // Addresses of the recipe's pointers, so that the loop can assign them by index.
    std::array<Item**, 4> slots = {&recipe.FirstIngridient, &recipe.SecondIngridient,
                                   &recipe.ThirdIngridient, &recipe.ForthIngridient};
    for (std::size_t slot = 0; slot < given; ++slot) {
        *slots[slot] = ResolveIngredient(entry, kSlotFields[slot], content, recipeNames);
    }
}

// The order of reads matters twice: PotionColor comes before the picture that is tinted with it,
// and IsUnsuccesfulPotion before ReadIngredients, which branches on it.
FinalResultFormula ReadRecipe(const JsonEntry& entry, const AssetFiles& assets,
                              const GameContent& content,
                              const std::vector<std::string>& recipeNames) {
    FinalResultFormula recipe;
    recipe.Name = entry.Text("Name");
    // Only the catalogue is searched. A potion ingredient has to share its recipe's name, since
    // that is how the two are linked.
    for (const Item* item : content.Catalogue()) {
        if (item->Name == recipe.Name) {
            entry.Fail("Name", Quoted(recipe.Name) +
                                   " is a shop ingredient's name; a laid potion would count as it");
        }
    }
    recipe.IsUnsuccesfulPotion = entry.Flag("IsUnsuccesfulPotion", false);
    recipe.lvlOfPoutine = entry.Int("lvlOfPoutine");
    if (recipe.lvlOfPoutine < 1 || recipe.lvlOfPoutine > 4) {
        entry.Fail("lvlOfPoutine", std::to_string(recipe.lvlOfPoutine) + " is outside 1..4");
    }
    recipe.PotionColor = entry.Colour("PotionColor");
    recipe.WrongColors = entry.Colours("WrongColors");
    if (recipe.WrongColors.empty()) {
        entry.Fail("WrongColors", "lists no colour; the mini-game needs one for its wrong bubbles");
    }
    recipe.Image = ReadPicture(entry, assets, recipe.PotionColor);
    recipe.IsItem = entry.Flag("IsItem", false);
    ReadIngredients(entry, recipe, content, recipeNames);
    return recipe;
}

// Builds a key that ignores slot order but keeps repeats: Sage, Mint and Mint, Sage give the same
// key, while Mint, Mint, Sage gives another.
std::vector<std::string> SortedNames(const FinalResultFormula& recipe) {
    std::vector<std::string> names;
    for (const Item* item : {recipe.FirstIngridient, recipe.SecondIngridient,
                             recipe.ThirdIngridient, recipe.ForthIngridient}) {
        // Stops before an unused slot is dereferenced; with an amount of 2 the third pointer is
        // never read.
        if (names.size() == static_cast<std::size_t>(recipe.AmountOfIngridients))
            break;
        names.push_back(item->Name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void RecipesReader::Read(const ContentFile& file, const AssetFiles& assets, GameContent& content) {
    const JsonEntry root(file, "", file.Root(), {"recipes"});
    const nlohmann::json& list = root.List("recipes");

    // Names first, so that a misspelt potion ingredient can be told from a missing entry for it.
    std::vector<std::string> recipeNames;
    for (const nlohmann::json& entry : list) {
        // Malformed entries are passed over here and reported by the second loop. contains must
        // come before the [] look-up, which on a const object requires the key to exist.
        if (entry.is_object() && entry.contains("Name") && entry["Name"].is_string()) {
            recipeNames.push_back(entry["Name"].get<std::string>());
        }
    }

    std::map<std::string, std::string> labelsByName;
    std::map<std::vector<std::string>, std::string> labelsByIngredients;
    // Points at the recipe held by content and is read in later rounds, so the reference AddRecipe
    // returns must stay valid as more recipes are added.
    const FinalResultFormula* unsuccessful = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonEntry entry(file, JsonEntry::LabelFor("recipe", list[i], "Name", i), list[i],
                              {"Name", "lvlOfPoutine", "AmountOfIngridients", kSlotFields[0],
                               kSlotFields[1], kSlotFields[2], kSlotFields[3], "PotionColor",
                               "WrongColors", "Bottle", "Image", "IsItem", "IsUnsuccesfulPotion"});
        FinalResultFormula recipe = ReadRecipe(entry, assets, content, recipeNames);
        if (!labelsByName.emplace(recipe.Name, entry.Label()).second) {
            entry.Fail("Name", "another recipe already has this name");
        }
        // The unsuccessful recipe is kept out of the ingredient comparison, having none to
        // compare.
        if (recipe.IsUnsuccesfulPotion) {
            if (unsuccessful != nullptr) {
                entry.Fail("IsUnsuccesfulPotion",
                           Quoted(unsuccessful->Name) +
                               " is already the unsuccessful recipe; there must be exactly one");
            }
        } else {
            const auto [first, added] =
                labelsByIngredients.emplace(SortedNames(recipe), entry.Label());
            if (!added) {
                entry.FailEntry("its ingredients are those of " + first->second +
                                ", which comes first and always wins the match");
            }
        }
        // Comes after all checks, because the move empties the local recipe; from here on only the
        // stored one is used.
        FinalResultFormula& added = content.AddRecipe(std::move(recipe));
        if (added.IsUnsuccesfulPotion)
            unsuccessful = &added;
    }
    // An empty list ends here as well, since it holds no such recipe.
    if (unsuccessful == nullptr) {
        file.Fail(
            "no recipe has \"IsUnsuccesfulPotion\" set; exactly one must stand for a "
            "failed brew");
    }
}

}  // namespace cauldron
