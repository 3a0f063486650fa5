/*
 * Builds achievement records from their JSON entries and hands them to the game content. Read
 * walks the list in file order, while the helpers turn the names of recipes and reward ingredients
 * into pointers to records that the content already holds, so recipes and the catalogue must be
 * loaded first. A fault is reported through a Fail call that ends the reading, and the code after
 * such a call relies on it not returning. Achievements that precede a faulty one have been added
 * to the content by then.
 */
#include "content/AchievementsReader.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "content/JsonEntry.h"

namespace cauldron {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The names of a JSON list of texts, each checked to be a non-empty text.
std::vector<std::string> Names(const JsonEntry& entry, std::string_view field) {
    std::vector<std::string> names;
    const nlohmann::json& list = entry.List(field);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty()) {
            // The index starts at 0 but the message counts from 1: a fault at i = 2 is reported as
            // entry 3.
            entry.Fail(field, "entry " + std::to_string(i + 1) + " is " +
                                  JsonEntry::Describe(list[i]) + ", not a name");
        }
        names.push_back(list[i].get<std::string>());
    }
    return names;
}

std::vector<FinalResultFormula*> ReadRecipes(const JsonEntry& entry, const GameContent& content) {
    std::vector<FinalResultFormula*> recipes;
    // "AllRecipes": false beside a list is accepted and means the same as leaving it out; only
    // true conflicts with a list. False without a list fails as missing.
    const bool all = entry.Flag("AllRecipes", false);
    const bool listed = entry.Has("PotionsInAchivement");
    if (all && listed)
        entry.FailEntry("give either \"PotionsInAchivement\" or \"AllRecipes\", not both");
    if (!all && !listed)
        entry.Fail("PotionsInAchivement",
                   "missing (an empty list [] is a collection complete "
                   "from the start; \"AllRecipes\": true takes every "
                   "recipe)");
    if (all) {
        for (FinalResultFormula* recipe : content.Recipes()) {
            // Failed brews are passed over quietly here, whereas naming one in a list is an error.
            if (!recipe->IsUnsuccesfulPotion)
                recipes.push_back(recipe);
        }
        return recipes;
    }
    for (const std::string& name : Names(entry, "PotionsInAchivement")) {
        FinalResultFormula* recipe = content.FindRecipe(name);
        // Has to come before the next check, which dereferences recipe.
        if (recipe == nullptr)
            entry.Fail("PotionsInAchivement", Quoted(name) + " names no recipe");
        // The failed brew is learned by failing, not by brewing it; it is nothing to collect.
        if (recipe->IsUnsuccesfulPotion)
            entry.Fail("PotionsInAchivement", Quoted(name) + " is the failed brew");
        if (std::find(recipes.begin(), recipes.end(), recipe) != recipes.end())
            entry.Fail("PotionsInAchivement", Quoted(name) + " is listed twice");
        recipes.push_back(recipe);
    }
    return recipes;
}

AchivementReward ReadReward(const JsonEntry& owner, const GameContent& content) {
    // The nested entry carries the owner's label, so a fault inside a reward names its achievement
    // as well as the field.
    const JsonEntry entry(owner.File(), owner.Label() + ": field \"Reward\"",
                          owner.Object("Reward"), {"Coins", "BoilPartsAmount", "RewardItem"});
    AchivementReward reward;
    // Absent amounts count as 0, which lets a reward give just one of its three parts.
    reward.Coins = entry.Has("Coins") ? entry.Int("Coins") : 0;
    if (reward.Coins < 0)
        entry.Fail("Coins", entry.Shown("Coins") + " is below 0");
    reward.BoilPartsAmount = entry.Has("BoilPartsAmount") ? entry.Int("BoilPartsAmount") : 0;
    if (reward.BoilPartsAmount < 0)
        entry.Fail("BoilPartsAmount", entry.Shown("BoilPartsAmount") + " is below 0");
    if (entry.Has("RewardItem")) {
        for (const std::string& name : Names(entry, "RewardItem")) {
            const auto& catalogue = content.Catalogue();
            // The first catalogue item with that name is taken. Unlike a recipe, a name may be
            // repeated here, and each repeat adds the same item's pointer once more.
            auto it = std::find_if(catalogue.begin(), catalogue.end(),
                                   [&](const Item* item) { return item->Name == name; });
            if (it == catalogue.end()) {
                entry.Fail("RewardItem",
                           Quoted(name) + " names no ingredient of the shop's catalogue");
            }
            reward.RewardItem.push_back(*it);
        }
    }
    // Both amounts are known to be 0 or more by now, so this catches absent fields, explicit zeros
    // and an empty RewardItem list alike.
    if (reward.Coins == 0 && reward.BoilPartsAmount == 0 && reward.RewardItem.empty())
        entry.FailEntry("pays nothing; give \"Coins\", \"BoilPartsAmount\" or \"RewardItem\"");
    return reward;
}

}  // namespace

void AchievementsReader::Read(const ContentFile& file, GameContent& content) {
    const JsonEntry root(file, "", file.Root(), {"achievements"});
    const nlohmann::json& list = root.List("achievements");
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonEntry entry(
            file, JsonEntry::LabelFor("achievement", list[i], "AchivementName", i), list[i],
            {"AchivementName", "ColorOfName", "PotionsInAchivement", "AllRecipes", "Reward"});
        Achivement achivement;
        achivement.AchivementName = entry.Text("AchivementName");
        // The save restores each achievement by name; a second one would share its reward.
        if (!names.insert(achivement.AchivementName).second)
            entry.Fail("AchivementName", "another achievement already has this name");
        achivement.ColorOfName = entry.Colour("ColorOfName");
        achivement.PotionsInAchivement = ReadRecipes(entry, content);
        achivement.Reward = ReadReward(entry, content);
        // Added only after its fields have passed their checks, so a faulty entry never reaches
        // the content half read.
        content.AddAchivement(std::move(achivement));
    }
}

}  // namespace cauldron
