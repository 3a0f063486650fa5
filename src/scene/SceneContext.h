#pragma once

#include <vector>

namespace cauldron {

class Achivements_UI;
class RewardAd;
class AlchemistAnim;
class Animator;
class AudioManager;
class CharacterScrollSelect;
class TaskManager;
class BoilingIngridients;
class BuyGameCurrency;
class CauldronUpgrade;
class DiscoverySystem;
class FindItemByName;
class FlashNotice;
class GameCurrency;
class GameSettings;
class UI_Settings;
class WorkshopMusic;
class ItemBuyed;
class ItemPriceChanges;
class Tutorial;
class UI_Inventory;
class UI_PotionInventory;
class UI_SellShop;
class UI_Shop;
class GameContent;
class Inventory;
class MenuManager;
class MiniGameWhenBoil;
class Node;
class PotioneInventory;
class PotionRecipes_UI;
class ProgressOfMakingPotine;
class Scene;
struct SceneLayout;

// What the parts of the workshop built so far hand to the builders that come after them.
struct SceneContext {
    Scene* scene = nullptr;
    // What data/scene/ describes; the nodes are made from it before any builder runs.
    const SceneLayout* layout = nullptr;
    const GameContent* content = nullptr;
    Node* world = nullptr;
    Node* canvas = nullptr;
    Node* systems = nullptr;  // holds the scene-wide components (stores, registry)
    AudioManager* audioManager = nullptr;
    MenuManager* menus = nullptr;      // one menu open at a time
    GameSettings* settings = nullptr;  // the player's volumes and switches
    UI_Settings* settingsMenu = nullptr;
    WorkshopMusic* workshopMusic = nullptr;
    Inventory* inventory = nullptr;
    PotioneInventory* potioneInventory = nullptr;
    Node* cauldron = nullptr;
    Node* alchemist = nullptr;
    ProgressOfMakingPotine* brew = nullptr;
    BoilingIngridients* plates = nullptr;
    MiniGameWhenBoil* miniGame = nullptr;

    // The trade loop (TradeSceneBuilder).
    GameCurrency* wallet = nullptr;
    FindItemByName* findItemByName = nullptr;
    UI_Inventory* uiInventory = nullptr;
    UI_PotionInventory* uiPotionInventory = nullptr;
    UI_Shop* shop = nullptr;
    ItemBuyed* itemBuyed = nullptr;
    ItemPriceChanges* itemPriceChanges = nullptr;
    UI_SellShop* sellShop = nullptr;
    BuyGameCurrency* buyGameCurrency = nullptr;
    CauldronUpgrade* cauldronUpgrade = nullptr;
    // The row of menu medallions under the top bar; room for five, Shop and Sell come first.
    Node* menuBar = nullptr;

    // The visitors (QuestsSceneBuilder): the roster and one quest giver per character.
    CharacterScrollSelect* characterScroll = nullptr;
    std::vector<TaskManager*> questGivers;
    // The alchemist's controller and throw (AlchemistSceneBuilder), the achievements book
    // (ProgressionSceneBuilder).
    Animator* alchemistAnimator = nullptr;
    AlchemistAnim* alchemistAnim = nullptr;
    Achivements_UI* achivements = nullptr;
    // The rewarded ad (AdsSceneBuilder), which the ad bubble and the brew controller answer to.
    RewardAd* rewardAd = nullptr;

    // Discovery and the recipe book (ProgressionSceneBuilder).
    DiscoverySystem* discovery = nullptr;
    PotionRecipes_UI* recipeBook = nullptr;

    // The short line over the workshop (FeedbackSceneBuilder).
    FlashNotice* flash = nullptr;
    // The first launch's tour (TutorialSceneBuilder, last: it leads every part built before).
    Tutorial* tutorial = nullptr;
};

}  // namespace cauldron
