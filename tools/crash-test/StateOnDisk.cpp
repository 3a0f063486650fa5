/*
 * Turns a game's data folder into one line of text, so that two states can be compared as plain
 * strings. Each file is read whole into memory, then decoded, and its fields are appended in a
 * fixed order under fixed labels. The settings and save files are required, while the cauldron
 * file may be absent. Entries keep the order they have in their file, so the same entries in
 * another order give a different line.
 */
#include "StateOnDisk.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "nrbf/SaveCodec.h"

namespace cauldron::crash {

namespace {

std::optional<std::string> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, not nullopt, so it is reported later as a parse failure
    // and not as missing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Text(const std::optional<std::string>& text) {
    return text ? *text : "null";
}

}  // namespace

// `problem` is written only on the paths that return nullopt. Round in main.cpp counts any text in
// it as a fault, so a successful read must leave it untouched.
std::optional<std::string> StateOnDisk::Read(const std::filesystem::path& folder,
                                             std::string& problem) {
    const auto prefsBytes = Bytes(folder / "prefs.json");
    const auto saveBytes = Bytes(folder / "save.gamesave");
    if (!prefsBytes || !saveBytes) {
        problem = !prefsBytes ? "no settings file" : "no save file";
        return std::nullopt;
    }
    std::string line;
    try {
        // A missing key takes its default below, but a value of the wrong type throws and ends in
        // the catch, as broken JSON does.
        const nlohmann::json prefs = nlohmann::json::parse(*prefsBytes);
        line = "coins " + std::to_string(prefs.value("Coins", 500)) + ", parts " +
               std::to_string(prefs.value("BoilParts", 0)) + ", level " +
               prefs.value("BoilLvlStage", std::string("One"));
    } catch (const nlohmann::json::exception& e) {
        problem = std::string("settings file does not parse: ") + e.what();
        return std::nullopt;
    }
    const std::vector<std::uint8_t> raw(saveBytes->begin(), saveBytes->end());
    auto decoded = nrbf::SaveCodec::Decode(raw);
    if (auto* error = std::get_if<nrbf::DecodeError>(&decoded)) {
        problem = "save file does not decode: " + error->Describe();
        return std::nullopt;
    }
    // The early return above guarantees that a Save is held here; std::get would otherwise throw
    // outside any try block.
    const nrbf::Save& save = std::get<nrbf::Save>(decoded);
    line += " | owned:";
    // An absent list and an empty one read the same: the label with nothing after it.
    if (save.ItemsData) {
        for (const auto& item : *save.ItemsData)
            line += " " + Text(item.Name) + " x" + std::to_string(item.Quantity);
    }
    line += " | potions:";
    if (save.PotioneData) {
        for (const auto& potion : *save.PotioneData) {
            line += " " + Text(potion.Name) + " q" + std::to_string(potion.QualityLvl) + " $" +
                    std::to_string(potion.Price);
        }
    }
    line += " | bought:";
    if (save.ItemsCapData) {
        for (const auto& cap : *save.ItemsCapData)
            line += " " + Text(cap.Name) + " " + std::to_string(cap.Cap);
    }
    line += " | known:";
    if (save.PotioneInventoryData) {
        for (const auto& r : *save.PotioneInventoryData) {
            // One bit for each fact known: a recipe with IsDiscovered and ThirdItemDiscovered set
            // gives 1 + 8 = 9.
            const int flags = (r.IsDiscovered ? 1 : 0) | (r.FristItemDiscovered ? 2 : 0) |
                              (r.SecondItemDiscovered ? 4 : 0) | (r.ThirdItemDiscovered ? 8 : 0) |
                              (r.ForthItemDiscovered ? 16 : 0) |
                              (r.OneIngridientDiscovered ? 32 : 0);
            // A recipe of which nothing is known reads the same as one not listed.
            if (flags != 0)
                line += " " + Text(r.Name) + " " + std::to_string(flags);
        }
    }
    // What lies on the plates and in the cauldron; how far a boil has got moves on between
    // actions (a bubble judged, a quit), so only what it brews and for how much is compared.
    line += " | plates:";
    if (const auto cauldronBytes = Bytes(folder / "cauldron.json")) {
        try {
            const nlohmann::json cauldron = nlohmann::json::parse(*cauldronBytes);
            // A cauldron file without "Plates" makes at() throw, so the whole read fails.
            for (const auto& plate : cauldron.at("Plates")) {
                // "Ingredient" wins over "Potion": a plate with Slot 2 and only a Potion "X" adds
                // " 2:X".
                line += " " + std::to_string(plate.value("Slot", -1)) + ":" +
                        plate.value("Ingredient", plate.value("Potion", std::string("?")));
            }
            // "Boil" hides "Result" if both are there; with neither, the line ends after the
            // plates.
            if (cauldron.contains("Boil")) {
                const auto& boil = cauldron.at("Boil");
                line += " | boiling " + boil.value("Recipe", std::string("?")) + " $" +
                        std::to_string(boil.value("Price", -1));
            } else if (cauldron.contains("Result")) {
                const auto& result = cauldron.at("Result");
                line += " | waiting " + result.value("Recipe", std::string("?")) + " q" +
                        std::to_string(result.value("Quality", -1)) + " $" +
                        std::to_string(result.value("Price", -1));
            }
        } catch (const nlohmann::json::exception& e) {
            problem = std::string("cauldron file does not parse: ") + e.what();
            return std::nullopt;
        }
    }
    return line;
}

}  // namespace cauldron::crash
