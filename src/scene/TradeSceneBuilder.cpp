/*
 * Sets up the trade side of the workshop: wallet, prices, the ingredient and potion panels, both
 * shops and the boil parts menu. Build makes the shared stores first, then the two panels, then
 * the shops and the menu, because each step takes references to what came before. The components
 * are published in the context, from which ConnectSaves later picks those that ask for a save. The
 * nodes come from the scene data, and a lookup that fails throws.
 */
#include "scene/TradeSceneBuilder.h"

#include <string>

#include "brewing/BoilingIngridients.h"
#include "brewing/CauldronUpgrade.h"
#include "content/GameContent.h"
#include "core/FindItemByName.h"
#include "core/GameCurrency.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scene/InventoryListLayout.h"
#include "scene/ListScrollBar.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "trade/BuyGameCurrency.h"
#include "trade/ItemBuyed.h"
#include "trade/ItemPriceChanges.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_SellShop.h"
#include "trade/UI_Shop.h"

namespace cauldron {

namespace {

// The sideways list of an inventory panel, with its hint and its markers of entries out of view.
InventoryListLayout& PanelLayout(Node& panel, Node& content) {
    // Both inventory panels share this set-up. It leaves entryCount unset, because the component
    // that knows the number does not exist yet; each caller fills it in afterwards.
    auto& layout = SceneLookup::Below(panel, "List").AddComponent<InventoryListLayout>();
    layout.content = &content;
    layout.emptyHint = &SceneLookup::Below(panel, "Hint");
    layout.moreBefore = &SceneLookup::Below(panel, "MoreBefore");
    layout.moreAfter = &SceneLookup::Below(panel, "MoreAfter");
    layout.moreBeforeCount = &SceneLookup::Get<Label>(panel, "MoreBefore/Count");
    layout.moreAfterCount = &SceneLookup::Get<Label>(panel, "MoreAfter/Count");
    // The argument is the direction: -1 for the marker before the list, 1 for the marker after it.
    SceneLookup::Get<Button>(panel, "MoreBefore").AddListener([&layout] { layout.TurnPage(-1); });
    SceneLookup::Get<Button>(panel, "MoreAfter").AddListener([&layout] { layout.TurnPage(1); });
    return layout;
}

UI_Inventory& IngredientPanel(SceneContext& ctx, const SceneLookup& nodes) {
    Node& panel = nodes.At("Canvas/Ingredients");
    Node& content = SceneLookup::Below(panel, "List/Content");
    // The node is not used here; the lookup makes a missing row template fail now, not when the
    // first row is needed.
    SceneLookup::Below(content, "Template");
    InventoryListLayout& layout = PanelLayout(panel, content);

    auto& ui = panel.AddComponent<UI_Inventory>();
    // The size is read at each call, so the layout sees the current number of entries without
    // being told of changes. The lambda refers to the panel component, which must live as long as
    // the layout may ask.
    layout.entryCount = [&ui] { return ui.existingInventoryItems.size(); };
    ui.audioManager = ctx.audioManager;
    ui.InventoryScrollView = &content;
    ui.inventory = ctx.inventory;
    return ui;
}

UI_PotionInventory& PotionPanel(SceneContext& ctx, const SceneLookup& nodes) {
    Node& panel = nodes.At("Canvas/Potions");
    Node& content = SceneLookup::Below(panel, "List/Content");
    SceneLookup::Below(content, "Template");
    InventoryListLayout& layout = PanelLayout(panel, content);

    auto& ui = panel.AddComponent<UI_PotionInventory>();
    layout.entryCount = [&ui] { return ui.existingPotions.size(); };
    ui.audioManager = ctx.audioManager;
    ui.InventoryScrollView = &content;
    // Copied from the context as it stands, so the brew controller must be there before this panel
    // is built, or the pointer stays null.
    ui.progressPotione = ctx.brew;
    // Throws unless the list holds exactly four pictures. The layout pointer is dereferenced
    // unchecked, so the context must have it by now.
    ui.qualityRank = SceneBlueprint::Pictures(*ctx.layout, "QualityBadges", 4);
    return ui;
}

void IngredientShop(SceneContext& ctx, const SceneLookup& nodes, UI_Inventory& inventoryPanel,
                    ItemPriceChanges& prices, Node& shopButton) {
    Node& holder = nodes.At("Canvas/IngredientShop");
    Node& window = SceneLookup::Below(holder, "Window");
    Node& content = SceneLookup::Below(window, "Panel/List/Content");
    SceneLookup::Below(content, "Template");

    // The list of goods and the buying are two components on one holder. Both get the same price
    // component, so they work from one set of prices.
    auto& shop = holder.AddComponent<UI_Shop>();
    shop.audioManager = ctx.audioManager;
    shop.InventoryScrollView = &content;
    shop.inventory = ctx.inventory;
    shop.ItemDetailedMenu = &SceneLookup::Below(window, "Panel/Detail");
    shop.itemPriceChanges = &prices;
    auto& buyer = holder.AddComponent<ItemBuyed>();
    buyer.audioManager = ctx.audioManager;
    buyer.UIInventory = &inventoryPanel;
    buyer.ShopUI = &window;
    buyer.ShopButton = &shopButton;
    buyer.itemPriceChanges = &prices;

    // Opening and closing go through the buyer, which holds the window, and not through the
    // component that fills the list.
    SceneLookup::Get<Button>(shopButton).AddListener([&buyer] { buyer.OpenShop(); });
    SceneLookup::Get<Button>(window, "Panel/Close").AddListener([&buyer] { buyer.ClosseShop(); });
    ctx.shop = &shop;
    ctx.itemBuyed = &buyer;
}

void SellShop(SceneContext& ctx, const SceneLookup& nodes, UI_PotionInventory& potions,
              Node& sellButton) {
    Node& holder = nodes.At("Canvas/SellShop");
    Node& window = SceneLookup::Below(holder, "Window");
    Node& content = SceneLookup::Below(window, "Panel/List/Content");
    // One path checks two things: the row template exists, and it has a sell menu inside it.
    SceneLookup::Below(content, "Template/SellMenu");
    // A row's sell menu opens inside the row, so the list neither grows nor moves it.
    auto& layout = SceneLookup::Below(window, "Panel/List").AddComponent<InventoryListLayout>();
    layout.content = &content;
    layout.menuChild = 5;
    layout.headroom = 0.0f;
    layout.placeMenus = false;
    layout.closeUnderMenus = false;
    layout.emptyHint = &SceneLookup::Below(window, "Panel/Hint");
    // A bar to reach any of thousands of potions without flicking through them all.
    Node& scroll = SceneLookup::Below(window, "Panel/Scroll");
    auto& bar = scroll.AddComponent<ListScrollBar>();
    // The bar drives the ScrollView on the same "Panel/List" node that received the layout above,
    // so that node needs both.
    bar.list = &SceneLookup::Get<ScrollView>(window, "Panel/List");
    bar.track = &SceneLookup::Below(scroll, "Track");
    bar.handle = &SceneLookup::Below(scroll, "Handle");

    auto& shop = holder.AddComponent<UI_SellShop>();
    shop.audioManager = ctx.audioManager;
    shop.potionInventory = &potions;
    // The same picture list as in the potion panel, so a quality looks alike in both places.
    shop.QualityRank = SceneBlueprint::Pictures(*ctx.layout, "QualityBadges", 4);
    shop.InventoryScrollView = &content;
    shop.SellShop = &window;
    SceneLookup::Get<Button>(sellButton).AddListener([&shop] { shop.OpenSellShop(); });
    SceneLookup::Get<Button>(window, "Panel/Close").AddListener([&shop] { shop.CloseSellShop(); });
    ctx.sellShop = &shop;
}

// The upgrade is null when the scene has no plates, and it is passed on to the menu as it is.
void BoilPartsMenu(SceneContext& ctx, const SceneLookup& nodes, CauldronUpgrade* upgrade,
                   Node& openButton) {
    Node& holder = nodes.At("Canvas/BoilPartsMenu");
    Node& window = SceneLookup::Below(holder, "Window");
    Node& panel = SceneLookup::Below(window, "Panel");
    Node& offer = SceneLookup::Below(panel, "NextLevel");
    Node& buy = SceneLookup::Below(offer, "Buy");
    Node& booster = SceneLookup::Below(panel, "StarterGift");

    auto& menu = holder.AddComponent<BuyGameCurrency>();
    menu.audioManager = ctx.audioManager;
    menu.BoilPartsBuyMenu = &window;
    menu.amountOfBoilPartsToNextLvl = &SceneLookup::Get<Label>(offer, "Amount");
    menu.StarterBooster = &booster;
    menu.upgrade = upgrade;
    menu.NextLevelOffer = &offer;
    menu.BuyButton = &buy;
    menu.LargestCauldronNote = &SceneLookup::Below(panel, "Largest");
    SceneLookup::Get<Button>(openButton).AddListener([&menu] { menu.OpenBuyBoilPartsMenu(); });
    SceneLookup::Get<Button>(panel, "Close").AddListener([&menu] { menu.CloseBuyBoilPartsMenu(); });
    Node& confirm = SceneLookup::Below(window, "Confirm");
    menu.ConfirmBuy = &confirm;
    menu.confirmText = &SceneLookup::Get<Label>(confirm, "Panel/Message");
    // Buying takes two steps. The offer's button calls AskToBuyBoilPart, and ConfirmBoilPartBuy
    // hangs on the Buy button inside the confirm box. The two buttons share a name but lie under
    // different nodes.
    SceneLookup::Get<Button>(buy).AddListener([&menu] { menu.AskToBuyBoilPart(); });
    SceneLookup::Get<Button>(confirm, "Panel/Buy").AddListener([&menu] {
        menu.ConfirmBoilPartBuy();
    });
    SceneLookup::Get<Button>(confirm, "Panel/Cancel").AddListener([&menu] {
        menu.CancelBoilPartBuy();
    });
    // The gift node is a button itself, so the listener goes on the same node that the menu holds
    // as StarterBooster.
    SceneLookup::Get<Button>(booster).AddListener([&menu] { menu.OnStartBoosterBuy(); });
    ctx.buyGameCurrency = &menu;
}

}  // namespace

// Needs the scene, the layout and the inventory in the context. Content and plates may be null,
// and the steps that use them are then skipped.
void TradeSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    auto& wallet = nodes.Attach<GameCurrency>("Systems/Wallet");
    auto& lookUp = nodes.Attach<FindItemByName>("Systems/FindItemByName");
    lookUp.inventory = ctx.inventory;
    auto& prices = nodes.Attach<ItemPriceChanges>("Systems/ItemPriceChanges");
    // Without content the price component keeps its own default values.
    if (ctx.content != nullptr) {
        prices.MinutesToUpdateCap = ctx.content->Scene().Shop.MinutesToUpdateCap;
        prices.Modifier = ctx.content->Scene().Shop.Modifier;
    }
    ctx.wallet = &wallet;
    ctx.findItemByName = &lookUp;
    ctx.itemPriceChanges = &prices;

    // The wallet's lambda below copies this pointer, since a reference to the local variable would
    // dangle once Build returns. Without plates there is no upgrade, and the wallet's hook is left
    // as it was.
    CauldronUpgrade* upgrade = nullptr;
    if (ctx.plates != nullptr) {
        upgrade = &ctx.plates->GetNode().AddComponent<CauldronUpgrade>();
        upgrade->plates = ctx.plates;
        // Parts for a cauldron at its largest would buy nothing: the wallet pays them as coins.
        wallet.boilPartsUsable = [upgrade] { return upgrade->CanGrow(); };
    }
    ctx.cauldronUpgrade = upgrade;

    wallet.UICoins = &nodes.Get<Label>("Canvas/TopBar/Coins/Amount");
    wallet.UIBoilParts = &nodes.Get<Label>("Canvas/TopBar/BoilParts/Amount");
    ctx.menuBar = &nodes.At("Canvas/Menu");

    // The panels come before the shops, which take them by reference: the ingredient shop's buyer
    // gets the first and the sell shop the second.
    UI_Inventory& ingredients = IngredientPanel(ctx, nodes);
    UI_PotionInventory& potions = PotionPanel(ctx, nodes);
    ctx.uiInventory = &ingredients;
    ctx.uiPotionInventory = &potions;
    // The plates are tested a second time because this link needs the panels, which did not exist
    // at the first test. The plates keep the addresses of the panels' own members, so the panels
    // must outlive that use.
    if (ctx.plates != nullptr) {
        ctx.plates->itemAddToBoil = &ingredients.OnItemAddToBoil;
        ctx.plates->potionAddedToBoil = &potions.OnPotionAddedToBoil;
    }

    IngredientShop(ctx, nodes, ingredients, prices, nodes.At("Canvas/Menu/Shop"));
    SellShop(ctx, nodes, potions, nodes.At("Canvas/Menu/Sell"));
    BoilPartsMenu(ctx, nodes, upgrade, nodes.At("Canvas/TopBar/BoilParts/Add"));
}

// Run after Build. Each pointer is tested by itself, since the context's fields start as null, so
// a context that was filled in part connects what it has. All five components receive the same
// save function.
void TradeSceneBuilder::ConnectSaves(const SceneContext& ctx,
                                     const std::function<void()>& saveGame) {
    if (ctx.uiInventory != nullptr)
        ctx.uiInventory->saveLoadManager.SetHandler(saveGame);
    if (ctx.uiPotionInventory != nullptr)
        ctx.uiPotionInventory->saveLoadManager.SetHandler(saveGame);
    if (ctx.itemBuyed != nullptr)
        ctx.itemBuyed->SaveLoadManager.SetHandler(saveGame);
    if (ctx.itemPriceChanges != nullptr)
        ctx.itemPriceChanges->saveLoadManager.SetHandler(saveGame);
    if (ctx.sellShop != nullptr)
        ctx.sellShop->saveLoadManager.SetHandler(saveGame);
}

}  // namespace cauldron
