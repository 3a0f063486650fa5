/*
 * Turns the two lists of one JSON file into items of a GameContent, shop ingredients first and
 * potion ingredients second. Each element is wrapped in a JsonEntry, which refuses unknown fields
 * and wrong types, and its name and id are claimed before the item is handed over. One Uniqueness
 * object serves both loops, so a clash between the lists is caught as well as one within a list. A
 * fault ends the read at once, and items added before it stay in content.
 */
#include "content/IngredientsReader.h"

#include <cstdint>
#include <map>
#include <string>

#include "content/JsonEntry.h"

namespace cauldron {

namespace {

// Prices beyond this would let the summed value of a four-ingredient brew of potions overflow.
constexpr std::int32_t kHighestPrice = 1000000;

// Names and ids must be unique over both lists: matching, look-up and the panel's buttons go by
// them.
class Uniqueness {
  public:
    void Claim(const JsonEntry& entry, const std::string& name, std::int32_t id) {
        if (!names_.emplace(name, entry.Label()).second) {
            entry.Fail("Name", "\"" + name + "\" is already the name of another ingredient");
        }
        // When the id is taken, found is the earlier entry, whose label goes into the message.
        const auto [found, added] = ids_.emplace(id, entry.Label());
        if (!added) {
            entry.Fail("id", std::to_string(id) + " is already the id of " + found->second);
        }
    }

  private:
    std::map<std::string, std::string> names_;
    std::map<std::int32_t, std::string> ids_;
};

void ReadCatalogueItem(const JsonEntry& entry, const AssetFiles& assets, Uniqueness& unique,
                       GameContent& content) {
    Item item;
    item.Name = entry.Text("Name");
    item.id = entry.Int("id");
    unique.Claim(entry, item.Name, item.id);
    // The path's form is checked before assets is asked for the picture.
    item.Icon = Picture{entry.RelativePath("Icon")};
    assets.RequirePicture(entry, "Icon", item.Icon);
    item.Color = entry.Colour("Color");
    item.BasePrice = entry.Int("BasePrice");
    if (item.BasePrice < 1 || item.BasePrice > kHighestPrice) {
        entry.Fail("BasePrice", std::to_string(item.BasePrice) + " is outside 1.." +
                                    std::to_string(kHighestPrice));
    }
    item.Price = entry.Int("Price");
    // Equal prices pass: with a BasePrice of 8, a Price of 8 is accepted and 7 is refused.
    if (item.Price < item.BasePrice) {
        entry.Fail("Price", std::to_string(item.Price) + " is below the base price " +
                                std::to_string(item.BasePrice) + ", the floor of the shop price");
    }
    // Price may lie above BasePrice, so the ceiling tested there does not bound it.
    if (item.Price > kHighestPrice) {
        entry.Fail("Price",
                   std::to_string(item.Price) + " is above " + std::to_string(kHighestPrice));
    }
    // Moved last, since the checks above still read the item.
    content.AddCatalogueItem(std::move(item));
}

}  // namespace

void IngredientsReader::Read(const ContentFile& file, const AssetFiles& assets,
                             GameContent& content) {
    const JsonEntry root(file, "", file.Root(), {"catalogue", "potionIngredients"});
    Uniqueness unique;

    const nlohmann::json& catalogue = root.List("catalogue");
    if (catalogue.empty())
        root.Fail("catalogue", "lists no ingredient; the shop would sell nothing");
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const JsonEntry entry(file, JsonEntry::LabelFor("ingredient", catalogue[i], "Name", i),
                              catalogue[i], {"id", "Name", "Icon", "Color", "BasePrice", "Price"});
        ReadCatalogueItem(entry, assets, unique, content);
    }

    // This list must be present but, unlike the catalogue, may be empty.
    const nlohmann::json& potions = root.List("potionIngredients");
    for (std::size_t i = 0; i < potions.size(); ++i) {
        const JsonEntry entry(file, JsonEntry::LabelFor("potion ingredient", potions[i], "Name", i),
                              potions[i], {"id", "Name"});
        Item item;
        item.Name = entry.Text("Name");
        item.id = entry.Int("id");
        unique.Claim(entry, item.Name, item.id);
        content.AddPotionIngredient(std::move(item));
    }
}

}  // namespace cauldron
