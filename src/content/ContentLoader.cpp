/*
 * Builds the complete GameContent in two passes: it first parses the nine content files, then runs
 * the readers over them in dependency order. Later readers look up records that earlier ones added
 * to the shared content object. A ContentError from any step passes straight through, so the
 * caller never receives partly filled content.
 */
#include "content/ContentLoader.h"

#include "content/AchievementsReader.h"
#include "content/AnimationsReader.h"
#include "content/AssetFiles.h"
#include "content/BubbleShapesReader.h"
#include "content/CharactersReader.h"
#include "content/ContentFile.h"
#include "content/IngredientsReader.h"
#include "content/PotionIngredientLinker.h"
#include "content/RecipesReader.h"
#include "content/SceneReader.h"
#include "content/SoundsReader.h"
#include "content/TutorialReader.h"

namespace cauldron {

GameContent ContentLoader::Load(const std::filesystem::path& dataFolder,
                                const std::filesystem::path& assetsFolder) {
    const AssetFiles assets(assetsFolder);
    // Parsing comes first, so a broken file late in this list is reported before a wrong field in
    // an earlier one.
    const ContentFile ingredients = ContentFile::Read(dataFolder, kIngredientsFile);
    const ContentFile recipes = ContentFile::Read(dataFolder, kRecipesFile);
    const ContentFile scene = ContentFile::Read(dataFolder, kSceneFile);
    const ContentFile sounds = ContentFile::Read(dataFolder, kSoundsFile);
    const ContentFile characters = ContentFile::Read(dataFolder, kCharactersFile);
    const ContentFile achievements = ContentFile::Read(dataFolder, kAchievementsFile);
    const ContentFile animations = ContentFile::Read(dataFolder, kAnimationsFile);
    const ContentFile tutorial = ContentFile::Read(dataFolder, kTutorialFile);
    const ContentFile shapes = ContentFile::Read(dataFolder, kShapesFile);

    GameContent content;
    // Ingredients and recipes must both be in before Link completes the potion entries. The shapes
    // check recipe colours, and character tasks name recipes and shop items, so both follow.
    IngredientsReader::Read(ingredients, assets, content);
    RecipesReader::Read(recipes, assets, content);
    PotionIngredientLinker::Link(ingredients, recipes, content);
    content.SetShapes(BubbleShapesReader::Read(shapes, assets, content));
    content.SetScene(SceneReader::Read(scene));
    content.SetSounds(SoundsReader::Read(sounds, assets));
    CharactersReader::Read(characters, assets, content);
    AchievementsReader::Read(achievements, content);
    content.SetAlchemistClips(AnimationsReader::Read(animations, assets));
    content.SetTutorial(TutorialReader::Read(tutorial, content));
    return content;
}

}  // namespace cauldron
