/*
 * Attaches the guided tour to the scene's tutorial node and joins it to the workshop in both
 * directions. Build looks up the tour's text boxes, arrow and buttons, routes taps on the next
 * button and the menu medallions into it, then copies the script's steps and timings from the
 * content. The menus, inventories and brew come from the context the earlier builders filled, so
 * it has to run after them. Last, the menus that answer to the tour receive a pointer back.
 */
#include "scene/TutorialSceneBuilder.h"

#include <optional>

#include "content/GameContent.h"
#include "core/UI_Settings.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "progression/DiscoverySystem.h"
#include "progression/PotionRecipes_UI.h"
#include "quests/CharacterScrollSelect.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/StartupOrder.h"
#include "trade/UI_SellShop.h"
#include "tutorial/Tutorial.h"

namespace cauldron {

void TutorialSceneBuilder::Build(SceneContext& ctx, SaveLoadManager& saves, bool skip) {
    const SceneLookup nodes(ctx.scene->Root());
    Node& holder = nodes.At("Canvas/Tutorial");
    auto& tutorial = holder.AddComponent<Tutorial>();
    tutorial.order = StartupOrderOf("Tutorial");
    tutorial.skip = skip;

    tutorial.ButtonNextDialogue = &SceneLookup::Below(holder, "Next");
    // The listener captures the component by reference, as the medallion and replay callbacks
    // below do, so the tour must live as long as anything that can call them.
    SceneLookup::Get<Button>(holder, "Next").AddListener([&tutorial] {
        tutorial.DisplayNextSentence();
    });
    tutorial.TextTemplate = &SceneLookup::Below(holder, "Box");
    tutorial.dialogueText = &SceneLookup::Get<Label>(holder, "Box/Text");
    tutorial.TextTemplateBottom = &SceneLookup::Below(holder, "BottomBox");
    tutorial.dialogueBottomText = &SceneLookup::Get<Label>(holder, "BottomBox/Text");
    tutorial.tapHints = {&SceneLookup::Below(holder, "Box/Hint"),
                         &SceneLookup::Below(holder, "BottomBox/Hint")};
    // The medallions, with the menu each opens and the step's permission that lets it.
    using Permission = Tutorial::MenuOpenPermissions;
    // An empty opens means that no tour permission is tied to the medallion, as for the shop and
    // the achievements.
    struct Medallion {
        const char* path;
        const char* menu;
        std::optional<Permission> opens;
    };
    const Medallion medallions[] = {
        {"Canvas/Menu/Shop", "Shop", std::nullopt},
        {"Canvas/Menu/Sell", "SellShop", Permission::SellShop},
        {"Canvas/Menu/Quests", "Quests", Permission::Quests},
        {"Canvas/Menu/Recipes", "RecipeBook", Permission::Recipes},
        {"Canvas/Menu/Achievements", "Achievements", std::nullopt},
    };
    for (const Medallion& m : medallions) {
        // The index is taken before the push, so it names the entry added next: 0 for the shop, 4
        // for the achievements. The listener keeps this number rather than a pointer, because a
        // growing vector may move its entries; reordering the list later would send taps to the
        // wrong medallion.
        const std::size_t index = tutorial.medallions.size();
        tutorial.medallions.push_back({&nodes.Get<Image>(m.path), m.menu, m.opens, {}});
        nodes.Get<Button>(m.path).AddListener(
            [&tutorial, index] { tutorial.OnMedallionTapped(index); });
    }
    tutorial.menus = ctx.menus;
    tutorial.notice = ctx.flash;
    tutorial.potions = ctx.uiPotionInventory;
    if (ctx.settingsMenu != nullptr)
        ctx.settingsMenu->replayTour = [&tutorial] { return tutorial.Replay(); };
    tutorial.ArrowUI = &SceneLookup::Below(holder, "Arrow");
    tutorial.audioSource = &SceneLookup::Get<AudioSource>(holder);
    tutorial.audioManager = ctx.audioManager;
    // Both inventory fields receive the same panel, so a change to one assignment probably belongs
    // in the other too.
    tutorial.inventory = ctx.uiInventory;
    tutorial.ui_Inventory = ctx.uiInventory;
    tutorial.itemsScrollView = &nodes.Get<ScrollView>("Canvas/Ingredients/List");
    tutorial.progressPotion = ctx.brew;
    tutorial.recipes_UI = ctx.recipeBook;
    tutorial.characterScrollSelect = ctx.characterScroll;
    tutorial.saveLoadManager = &saves;

    // Without content the script fields keep the component's own defaults, while the wiring above
    // and below still happens.
    if (ctx.content != nullptr) {
        const TutorialScript& script = ctx.content->Tutorial();
        tutorial.tutorialDialogue = script.steps;
        tutorial.itemsToMakeHealth = script.itemsToMakeHealth;
        tutorial.itemsToMakeUnsuccessful = script.itemsToMakeUnsuccessful;
        tutorial.textTypeSpeed = script.textTypeSpeed;
        tutorial.normalBottomTextPos = script.normalBottomTextPos;
        tutorial.arrowPlaces.assign(script.arrowPlaces.begin(), script.arrowPlaces.end());
    }

    // Each of these parts is optional in the context; one that is absent is passed over and the
    // tour is built all the same.
    if (ctx.recipeBook != nullptr)
        ctx.recipeBook->tutorial = &tutorial;
    if (ctx.sellShop != nullptr)
        ctx.sellShop->tutorial = &tutorial;
    if (ctx.characterScroll != nullptr)
        ctx.characterScroll->tutorial = &tutorial;
    if (ctx.discovery != nullptr)
        ctx.discovery->tutorial = &tutorial;
    ctx.tutorial = &tutorial;
}

}  // namespace cauldron
