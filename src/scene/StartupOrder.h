#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

namespace cauldron {

// One row of the start-up order: a component kind, the `order` it runs at in both start-up
// passes (lower first; the default 0 for every kind not listed), and why the game needs it
// there.
struct StartupRow {
    std::string_view component;
    int order;
    std::string_view reason;
};

// Every component whose place in the start-up passes matters, in one table. Every first pass
// (Awake) runs before any second pass (Start); within a pass, lower orders run first and equal
// orders keep the order the components were added. The components do not enforce these orders
// among themselves: the scene does, through this table.
inline constexpr std::array kStartupOrder{
    StartupRow{"GameSettings", -110,
               "reads the player's volumes into the sound mix before any source can play, and "
               "the relaxed-bubbles switch before any bubble is made"},
    StartupRow{"Inventory", -100,
               "appends the catalogue to the full ingredient list in its first pass; the save "
               "manager, the loader and every panel read that list"},
    StartupRow{"PotioneInventory", -100,
               "holds the recipe list before the loader restores the recipes' saved flags"},
    StartupRow{"AudioManager", -100,
               "registers the one sound registry and makes an audio source per sound before any "
               "component can play a cue"},
    StartupRow{"SaveLoadManager", -90,
               "sets the save file's path and finds the two panels after the stores have filled "
               "their lists, and before the loader reads the file"},
    StartupRow{"Loader", -80,
               "applies the save file (recipe flags, owned potions, owned ingredients, "
               "achievements, purchase counts, in that order) in the first pass, so that every "
               "second pass builds its rows and lists from the loaded state"},
    StartupRow{"Tutorial", -20,
               "on the first launch resets all saved progress in the second pass before the "
               "discovery system, the recipe book and the panels build their lists"},
    StartupRow{"DiscoverySystem", 0,
               "builds every ingredient's recipe places in the second pass from the recipe flags "
               "that the loader restored, after the tutorial's first-launch reset has emptied "
               "them; otherwise nothing could be revealed in that run"},
    StartupRow{"PotionRecipes_UI", 0,
               "builds the book's rows in the second pass from the loaded recipe flags, after the "
               "tutorial's first-launch reset"},
    StartupRow{"Achivements_UI", 0,
               "builds the achievements' rows in the second pass from the recipe flags and the "
               "rewards taken that the loader restored, after the tutorial's first-launch reset; "
               "a row's take button shows only once both are known"},
    StartupRow{"AlchemistAnim", 0,
               "sets the hooks of the alchemist's clips in its first pass; it is added to his "
               "node before his animation controller, whose first pass enters the first clip and "
               "may call a hook at once"},
    StartupRow{"TaskManager", 10,
               "the quest givers start after the panels and stores they read; the one named "
               "\"Zombie\" loads the characters' part of the save in its second pass, before the "
               "roster builds its rows from it"},
    StartupRow{"CharacterScrollSelect", 20,
               "builds the roster's rows in the second pass from the characters that the "
               "\"Zombie\" quest giver has loaded"},
    StartupRow{"CauldronKeeper", 30,
               "restores the plates and the boil in the second pass once the plates have their "
               "level, the brew controller its recipes, the mini-game and the scene effects their "
               "subscriptions, and the panels their entries (what no plate can hold goes back to "
               "them)"},
};

// The order of a component kind in the table. A kind missing from the table is a compile-time
// error, so a builder cannot take an order that the table does not explain.
consteval int StartupOrderOf(std::string_view component) {
    for (const StartupRow& row : kStartupOrder) {
        if (row.component == component)
            return row.order;
    }
    throw std::logic_error("not in the start-up order table");
}

}  // namespace cauldron
