#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Vector.h"

namespace cauldron {

struct Item;

// One step of the first launch's guided tour, as authored in data/tutorial.json.
struct TutorialDialogue {
    // The step waits for a game event (a brew, a menu) instead of a tap to move on.
    bool actionAquired = false;
    // The step's lines, shown one after another.
    std::vector<std::string> sentences;
    // The lines go to the bottom text box instead of the main one.
    bool usingBottom = false;
    // Anchored position (x, y) of the step's text box; all zero keeps the default place.
    Vector3 TextPosition;
};

// The whole guided tour: its steps, what it hands the player, and where its pieces sit.
struct TutorialScript {
    // The places the arrow can point at, in the order of the arrow controller's flags.
    static constexpr std::array<const char*, 5> kArrowFlags{"Items", "Potion", "Recipes",
                                                            "SellPotion", "Quests"};

    std::vector<TutorialDialogue> steps;
    // Given in step 2: a mix that makes a successful potion on the starting cauldron.
    std::vector<Item*> itemsToMakeHealth;
    // Given in step 5: a mix that matches no recipe, none of it from the first mix.
    std::vector<Item*> itemsToMakeUnsuccessful;
    // Seconds between two revealed characters.
    float textTypeSpeed = 0.02f;
    // Default anchored position (x, y) of the bottom text box.
    Vector3 normalBottomTextPos;
    // Where the arrow stands (anchored position, canvas pixels) for each flag of kArrowFlags.
    std::array<Vector2, kArrowFlags.size()> arrowPlaces{};
};

}  // namespace cauldron
