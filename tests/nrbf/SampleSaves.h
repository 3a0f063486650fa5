#pragma once

#include <string>

#include "nrbf/SaveData.h"

namespace cauldron::nrbf::samples {

// The graphs that tests/nrbf/peer/SavePeer.cs builds with the same names; the Mono tests check
// that both sides print them alike, so tests and benchmarks can build them without Mono.

// A few elements of each kind: a text shared by two lists, null texts, an empty text, a null
// list, an empty list, the escapes of the canonical text and the extremes of an int.
inline Save Small() {
    Save s;
    const std::string mandrake = "Mandrake";
    s.ItemsCapData->emplace_back(mandrake, 3);
    s.ItemsCapData->emplace_back("Nightshade", -1);
    s.AchivementsData = std::nullopt;
    s.CharacterData->emplace_back(1, std::nullopt, "Zombie", "AtStart", true);
    s.CharacterData->emplace_back(2, "12/24/2024 10:00:00", "Knight", "InReload", false);
    s.ItemsData->emplace_back(5, mandrake);
    s.ItemsData->emplace_back(1, "Tab\tQuote\"Back\\slash\x01\x7f\r\n");
    s.PotioneInventoryData->emplace_back(
        "Elixir of \xc3\x9cn\xc3\xaf"
        "c\xc3\xb8"
        "d\xc3\xa9 \xe2\x9c\x93",
        true, true, false, true, false, true);
    s.PotioneInventoryData->emplace_back(std::nullopt, false, false, true, false, true, false);
    s.PotioneInventoryData->emplace_back("", false, false, false, false, false, false);
    s.PotioneInventoryData->emplace_back(mandrake, true, false, false, false, false, false);
    s.PotioneInventoryData->emplace_back("Fifth", false, true, true, true, true, true);
    return s;
}

// `n` elements in every list, names shared between the ingredient lists and between the potion
// lists, as the game's records share them. n = 24 is a typical save, n = 1000 a large one.
inline Save Generated(int n) {
    static const char* const Stages[] = {"AtStart", "InProgress", "Finish", "InReload"};
    Save s;
    for (int i = 0; i < n; ++i) {
        const std::string ingredient = "Ingredient " + std::to_string(i);
        const std::string recipe = "Recipe " + std::to_string(i);
        s.ItemsCapData->emplace_back(ingredient, i % 17);
        s.AchivementsData->emplace_back("Achievement " + std::to_string(i), i % 2 == 0);
        s.CharacterData->emplace_back(
            i + 1,
            i % 3 == 0
                ? std::nullopt
                : std::optional<std::string>("1/" + std::to_string(1 + i % 28) + "/2025 08:30:00"),
            "Character " + std::to_string(i), Stages[i % 4], i % 5 == 0);
        s.ItemsData->emplace_back(1 + i * 7, ingredient);
        s.PotioneData->emplace_back(recipe, 1 + i % 4, 10 * i - 500);
        s.PotioneInventoryData->emplace_back(recipe, i % 2 == 0, i % 3 == 0, i % 5 == 0, i % 7 == 0,
                                             i % 11 == 0, i % 13 == 0);
    }
    return s;
}

}  // namespace cauldron::nrbf::samples
