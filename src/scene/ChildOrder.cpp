/*
 * Holds a table of which child is expected at which place in the scene, and compares a built scene
 * with it. For each row of the table, Check lets Parents turn the path into actual nodes, looks at
 * the child with the given index under each of them, and throws at the first one that is absent or
 * has another name. FileOf is needed just for that message: it works back from a node's path to
 * the data file that made it. Nothing in the scene is changed, and no state is kept between calls.
 */
#include "scene/ChildOrder.h"

#include <string>
#include <vector>

#include "content/SceneLayout.h"
#include "platform/Node.h"
#include "scene/SceneLookup.h"

namespace cauldron {

namespace {

// clang-format off
constexpr ChildOrder::Expected kExpected[] = {
    // The ingredient panel's row template and the menu a row opens.
    {"Canvas/Ingredients/List/Content", 0, "Template", "the ingredient panel"},
    {"Canvas/Ingredients/List/Content/Template", 0, "Icon", "the ingredient panel"},
    {"Canvas/Ingredients/List/Content/Template", 1, "Count", "the ingredient panel"},
    {"Canvas/Ingredients/List/Content/Template", 2, "Button", "the ingredient panel"},
    {"Canvas/Ingredients/List/Content/Template", 3, "Menu", "the ingredient panel"},
    {"Canvas/Ingredients/List/Content/Template/Menu", 0, "ToCauldron", "the ingredient panel"},
    {"Canvas/Ingredients/List/Content/Template/Menu", 1, "Close", "the ingredient panel"},
    // The potion panel's.
    {"Canvas/Potions/List/Content", 0, "Template", "the potion panel"},
    {"Canvas/Potions/List/Content/Template", 0, "Picture", "the potion panel"},
    {"Canvas/Potions/List/Content/Template", 1, "Badge", "the potion panel"},
    {"Canvas/Potions/List/Content/Template", 2, "Button", "the potion panel"},
    {"Canvas/Potions/List/Content/Template", 3, "Menu", "the potion panel"},
    {"Canvas/Potions/List/Content/Template/Menu", 0, "ToCauldron", "the potion panel"},
    {"Canvas/Potions/List/Content/Template/Menu", 1, "Close", "the potion panel"},
    // The shop's rows and the detail view with its two buttons.
    {"Canvas/IngredientShop/Window/Panel/List/Content", 0, "Template", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/List/Content/Template", 0, "Icon", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/List/Content/Template", 1, "Price", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/List/Content/Template", 2, "Button", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/List/Content/Template", 3, "Name", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/Detail", 0, "Buttons", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/Detail", 1, "Name", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/Detail", 2, "Icon", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/Detail", 3, "Price", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/Detail/Buttons", 0, "Buy", "the shop"},
    {"Canvas/IngredientShop/Window/Panel/Detail/Buttons", 1, "Cancel", "the shop"},
    // The sell shop's rows, each with its sell menu and its sold mark.
    {"Canvas/SellShop/Window/Panel/List/Content", 0, "Template", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 0, "Picture", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 1, "Name", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 2, "Button", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 3, "Price", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 4, "Badge", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 5, "SellMenu", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template", 6, "Sold", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template/SellMenu", 1, "Sell", "the sell shop"},
    {"Canvas/SellShop/Window/Panel/List/Content/Template/SellMenu", 2, "Keep", "the sell shop"},
    // The plates: each shows what lies on it through its holder's icon.
    {"Canvas/Brewing/Plates/*", 0, "Holder", "each plate"},
    {"Canvas/Brewing/Plates/*/Holder", 0, "Icon", "each plate"},
    // The boil button's press animation and the result's picture and name.
    {"Canvas/Brewing/BoilButton", 0, "Press", "the brew controller"},
    {"Canvas/Brewing/Result", 0, "Picture", "the brew controller"},
    {"Canvas/Brewing/Result", 1, "Name", "the brew controller"},
    // The roster's rows.
    {"Canvas/Quests/Window/Panel/Roster/Content", 0, "Template", "the roster"},
    {"Canvas/Quests/Window/Panel/Roster/Content/Template", 0, "Portrait", "the roster"},
    {"Canvas/Quests/Window/Panel/Roster/Content/Template", 1, "Button", "the roster"},
    {"Canvas/Quests/Window/Panel/Roster/Content/Template", 2, "Selected", "the roster"},
    // A quest giver's panels: one or two potions asked for, the reward, the recipe.
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement", 1, "One", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement", 2, "Two", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement/One", 0, "Potion", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement/Two", 0, "First", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement/Two", 1, "Second", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement/*/*", 0, "Name", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement/*/*", 1, "Badge", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Requirement/*/*", 2, "Quality", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Reward", 1, "Items", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Reward", 2, "Coins", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Reward", 3, "BoilParts", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Reward/Items/*", 0, "Name", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Reward/Coins", 0, "Amount", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Reward/BoilParts", 0, "Amount", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Recipe", 1, "PotionName", "each quest giver"},
    {"Canvas/Quests/Window/Panel/Views/Template/Recipe", 2, "Row", "each quest giver"},
    // The achievements book's rows, the potions each collects, and the reward box.
    {"Canvas/Achievements/Window/Panel/List/Content", 0, "Template", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template", 2, "Title", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template", 3, "Potions", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template", 4, "Reward", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template", 5, "Pays", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Title", 0, "Progress", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Potions", 0, "View", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Potions/View", 0, "Content", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Potions/View/Content", 0, "Entry", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Potions/View/Content/Entry", 1, "Picture", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Potions/View/Content/Entry/Picture", 0, "Name", "the achievements book"},
    {"Canvas/Achievements/Window/Panel/List/Content/Template/Reward", 1, "Take", "the achievements book"},
    {"Canvas/AchievementReward", 1, "Coins", "the achievements book"},
    {"Canvas/AchievementReward", 2, "BoilParts", "the achievements book"},
    {"Canvas/AchievementReward", 3, "Items", "the achievements book"},
    {"Canvas/AchievementReward/Coins", 0, "Amount", "the achievements book"},
    {"Canvas/AchievementReward/BoilParts", 0, "Amount", "the achievements book"},
    {"Canvas/AchievementReward/Items", 0, "Names", "the achievements book"},
    // The recipe book's row template.
    {"Canvas/RecipeBook/Window/Panel/List/Content", 0, "Template", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 0, "Picture", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 1, "ItemPicture", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 2, "Name", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 3, "Slot1", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 4, "Slot2", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 5, "Lead3", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 6, "Slot3", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 7, "Lead4", "the recipe book"},
    {"Canvas/RecipeBook/Window/Panel/List/Content/Template", 8, "Slot4", "the recipe book"},
    // The discovery window's children 2 to 10.
    {"Canvas/Discovery/Window", 2, "Ingredient", "the discovery window"},
    {"Canvas/Discovery/Window", 3, "Recipe", "the discovery window"},
    {"Canvas/Discovery/Window", 4, "Slot1", "the discovery window"},
    {"Canvas/Discovery/Window", 5, "Slot2", "the discovery window"},
    {"Canvas/Discovery/Window", 6, "Lead3", "the discovery window"},
    {"Canvas/Discovery/Window", 7, "Slot3", "the discovery window"},
    {"Canvas/Discovery/Window", 8, "Lead4", "the discovery window"},
    {"Canvas/Discovery/Window", 9, "Slot4", "the discovery window"},
    {"Canvas/Discovery/Window", 10, "Name", "the discovery window"},
};
// clang-format on

std::string Quoted(std::string_view text) {
    // The view is copied into a string first because a string_view cannot be joined to text with
    // +.
    return "\"" + std::string(text) + "\"";
}

// The nodes a parent path stands for ("*" steps expanded), with their paths.
void Parents(const Node& from, std::string_view rest, std::vector<const Node*>& out) {
    // Nothing is left of the path, so this node is one the path stands for. Nodes are appended to
    // out and what it already holds is kept, which lets the branches of a "*" step collect into
    // one list. An empty path yields the starting node itself.
    if (rest.empty()) {
        out.push_back(&from);
        return;
    }
    const std::size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    // The npos case needs its own branch. npos + 1 wraps round to 0, so the last step, say "Menu",
    // would be followed by "Menu" again instead of by an empty rest, and the recursion would not
    // end there.
    const std::string_view after = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
    // A star takes all children of the node, also those the table does not name elsewhere. Whoever
    // adds a child below a starred level, such as another node under Plates, must give it the
    // expected parts too. A node without children adds nothing to the list, so the row then has
    // nothing to check on that branch.
    if (step == "*") {
        for (std::size_t i = 0; i < from.ChildCount(); ++i)
            Parents(*from.Child(i), after, out);
        return;
    }
    // A named step follows a single branch. The children of a star are walked in order and each to
    // its end before the next, so the list, and with it the first mismatch reported, follows the
    // order of the scene.
    Parents(SceneLookup::Below(from, step), after, out);
}

// The file under data/scene/ that made the node at this path: the one whose attachment made
// the longest start of it.
std::string FileOf(const std::string& path, const SceneLayout& layout) {
    // This answer stands when no attachment made the node or one of its ancestors.
    std::string file = "scene";
    std::size_t best = 0;
    for (const SceneAttachment& a : layout.attachments) {
        for (const NodeBlueprint& n : a.nodes) {
            // An attachment without a parent path hangs its nodes at the root, so their path is
            // the bare name. A slash put in front would keep it from matching paths written like
            // "Canvas/Menu".
            const std::string made = a.parentPath.empty() ? n.name : a.parentPath + "/" + n.name;
            // The added slash makes the match end at a whole step: "World/Cauldron" covers
            // "World/Cauldron/Water" but not a sibling called "World/CauldronStand". The equality
            // test is for the attached node itself, whose path has no slash after it.
            const bool within = path == made || path.starts_with(made + "/");
            // Attachments can nest, so several may cover one path. If one file made "Canvas" (6
            // characters) and another hung "Brewing" below it ("Canvas/Brewing", 14), then
            // "Canvas/Brewing/Result" belongs to the second, whichever comes first in the layout.
            // On equal lengths the earlier attachment keeps its place.
            if (within && made.size() > best) {
                best = made.size();
                file = a.file;
            }
        }
    }
    return file;
}

}  // namespace

// With end() this bounds the table as a half-open range taken from the array itself, so a row
// added to the table is included without a count to keep up to date. The table is a constant that
// lasts the whole run, so the pointers stay valid.
const ChildOrder::Expected* ChildOrder::begin() {
    return std::begin(kExpected);
}

// One past the last row: a mark to stop at, not to be read.
const ChildOrder::Expected* ChildOrder::end() {
    return std::end(kExpected);
}

// The root must be the node that holds "Canvas", since the paths in the table start below it. Rows
// are taken in table order and the first mismatch ends the check, so a scene with several
// misplaced nodes shows them one at a time, one per run.
void ChildOrder::Check(const Node& root, const SceneLayout& layout) {
    for (const Expected& e : kExpected) {
        // A fresh list for each row, because Parents appends: nodes left over from the row before
        // would be tested against this row's child.
        std::vector<const Node*> parents;
        Parents(root, e.parent, parents);
        for (const Node* parent : parents) {
            // A null child means that the parent has no child at this index. It has to be tested
            // before the name is read, here and again when the message is put together.
            const Node* child = parent->Child(e.index);
            // The name must match exactly, including upper and lower case. If Buy and Cancel were
            // swapped under the shop's Detail/Buttons, child 0 would be "Cancel" where the row
            // says "Buy", and the code would go on to the throw.
            if (child != nullptr && child->Name() == e.name)
                continue;
            // Two wordings, since a missing child has no name to quote: a plate without children
            // gives "there is no child 0", while a plate whose first child is something else gives
            // that child's name.
            const std::string found =
                child == nullptr
                    ? "there is no child " + std::to_string(e.index)
                    : "child " + std::to_string(e.index) + " is " + Quoted(child->Name());
            throw SceneWiringError(FileOf(parent->Path(), layout) + ": " + parent->Path() + ": " +
                                   found + ", " + std::string(e.reader) + " expects " +
                                   Quoted(e.name));
        }
    }
}

}  // namespace cauldron
