#pragma once

#include <filesystem>

#include "content/GameContent.h"

namespace cauldron {

// Loads the authored content from a data folder (ingredients.json, recipes.json, scene.json,
// sounds.json, characters.json, achievements.json, animations.json, tutorial.json,
// bubble_shapes.json) and checks all of it before
// anything is built from it, the pictures and sounds it names in the assets folder included, so
// that a fault stops start-up with one line naming the file, the entry, the field and what is
// wrong.
class ContentLoader {
  public:
    // The names of the content files inside the data folder.
    static constexpr const char* kIngredientsFile = "ingredients.json";
    static constexpr const char* kRecipesFile = "recipes.json";
    static constexpr const char* kSceneFile = "scene.json";
    static constexpr const char* kSoundsFile = "sounds.json";
    static constexpr const char* kCharactersFile = "characters.json";
    static constexpr const char* kAchievementsFile = "achievements.json";
    static constexpr const char* kAnimationsFile = "animations.json";
    static constexpr const char* kTutorialFile = "tutorial.json";
    static constexpr const char* kShapesFile = "bubble_shapes.json";

    // Throws ContentError, whose message is that one line, on the first fault found.
    static GameContent Load(const std::filesystem::path& dataFolder,
                            const std::filesystem::path& assetsFolder);
};

}  // namespace cauldron
