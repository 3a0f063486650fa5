#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "nrbf/SaveCodec.h"
#include "persistence/SaveLoadManager.h"
#include "support/Harness.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"

namespace cauldron::testing {

inline const std::string kShopRows = "Canvas/IngredientShop/Window/Panel/List/Content/";
inline const std::string kBuy = "Canvas/IngredientShop/Window/Panel/Detail/Buttons/Buy";
inline const std::string kIngredientRows = "Canvas/Ingredients/List/Content/";
inline const std::string kPotionRows = "Canvas/Potions/List/Content/";

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> Encoded(const nrbf::Save& save) {
    return std::get<std::vector<std::uint8_t>>(nrbf::SaveCodec::Encode(save));
}

// The names of the unreadable save files kept aside in a folder, sorted.
inline std::vector<std::string> KeptFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".unreadable-") != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The save file decoded; a test that expects one fails when it cannot be read.
inline nrbf::Save Decoded(const std::filesystem::path& file) {
    const auto bytes = FileBytes(file);
    auto result = nrbf::SaveCodec::Decode(bytes);
    if (auto* error = std::get_if<nrbf::DecodeError>(&result)) {
        ADD_FAILURE() << file << ": " << error->Describe();
        return {};
    }
    return std::get<nrbf::Save>(result);
}

// A data folder that outlives the runs started on it and goes away with the test.
struct DataFolder {
    std::filesystem::path path = FreshTempFolder("persistence");
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path SaveFile() const { return path / "save.gamesave"; }
    Harness::Options Run(bool devKeys = false) const {
        Harness::Options options;
        options.dataFolder = path;
        options.devKeys = devKeys;
        return options;
    }
};

// The workshop's save manager and the lists it writes, in a run on a data folder.
struct Workshop {
    Harness h;
    explicit Workshop(Harness::Options options = {}) : h(std::move(options)) {}

    SaveLoadManager& Manager() { return h.Find<SaveLoadManager>(); }
    // A save asked for outside a frame, and the commit that the frame's end would make.
    bool Save(const std::string& word = "") {
        const bool staged = Manager().SaveGame(word);
        h.Session().CommitChanges();
        return staged;
    }
    UI_Inventory& Ingredients() { return h.Find<UI_Inventory>(); }
    UI_PotionInventory& Potions() { return h.Find<UI_PotionInventory>(); }
    ItemPriceChanges& Prices() { return h.Find<ItemPriceChanges>(); }
    const GameContent& Content() { return h.Session().Content(); }
    Item& Ingredient(const std::string& name) { return *Content().FindIngredient(name); }
    FinalResultFormula& Recipe(const std::string& name) { return *Content().FindRecipe(name); }
    std::filesystem::path SaveFile() const { return h.DataFolder() / "save.gamesave"; }

    // Through the shop's rows and buy button, the way a player buys.
    void Buy(const std::vector<std::string>& names) {
        h.Tap("Canvas/Menu/Shop");
        for (const std::string& name : names) {
            h.Tap(kShopRows + name + "/Button");
            h.Tap(kBuy);
        }
        h.Tap("Canvas/IngredientShop/Window/Panel/Close");
    }
    void SendToCauldron(const std::string& name) {
        h.Tap(kIngredientRows + name + "/Button");
        h.Tap(kIngredientRows + name + "/Menu/ToCauldron");
        h.AwaitThrow();
    }
    // Lays the two ingredients, lets the boil run out and takes the potion.
    void Brew(const std::string& first, const std::string& second) {
        SendToCauldron(first);
        SendToCauldron(second);
        for (int i = 0; i < 60 * 200 && !h.Shown("Canvas/Brewing/Result"); ++i)
            h.Frames(1);
        h.Tap("Canvas/Brewing/Result");
    }
    // A potion in the panel as a finished brew of that recipe hands it over.
    void TakePotion(const std::string& recipe, int quality, int value) {
        FinalResultFormula& r = Recipe(recipe);
        r.QualityLvl = quality;
        r.PotionPrice = value;
        Potions().AddPotioneToInventory(r);
        h.Session().CommitChanges();
    }
    std::vector<std::string> LogLinesEndingWith(const std::string& tail) const {
        std::vector<std::string> out;
        for (const std::string& line : h.Log()) {
            if (line.size() >= tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }
};

}  // namespace cauldron::testing
