#include "scene/TradeSceneBuilder.h"

#include <string>

#include "brewing/BoilingIngridients.h"
#include "brewing/CauldronUpgrade.h"
#include "content/GameContent.h"
#include "core/FindItemByName.h"
#include "core/GameCurrency.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutGroup.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scene/InventoryListLayout.h"
#include "scene/SceneContext.h"
#include "scene/SceneLookup.h"
#include "scene/UiKit.h"
#include "trade/BuyGameCurrency.h"
#include "trade/ItemBuyed.h"
#include "trade/ItemPriceChanges.h"
#include "trade/TutorialLink.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"
#include "trade/UI_SellShop.h"
#include "trade/UI_Shop.h"

namespace cauldron {

namespace {

// Canvas places, 1080x1920 with y down.
constexpr float kTopBarY = 18.0f;
constexpr float kCounterHeight = 104.0f;
constexpr float kMenuBarY = 150.0f;
constexpr float kMedallion = 130.0f;
constexpr float kMedallionGap = 20.0f;
constexpr float kPanelsTop = 1700.0f;
constexpr float kPanelHeight = 220.0f;
constexpr float kListInset = 20.0f;
constexpr float kSlot = 150.0f;
constexpr Vector2 kEntryMenu{470.0f, 150.0f};
constexpr float kMenuFrameX = 40.0f;
constexpr float kMenuFrameTop = 300.0f;
constexpr Vector2 kMenuFrame{1000.0f, 1340.0f};
constexpr float kRowWidth = 888.0f;

const Color kOutline{0.165f, 0.102f, 0.063f, 1.0f};

std::vector<Picture> QualityBadges() {
    return {Picture{"ui/quality_1.svg"}, Picture{"ui/quality_2.svg"}, Picture{"ui/quality_3.svg"},
            Picture{"ui/quality_4.svg"}};
}

Label& LabelOf(Node& node) {
    return *node.GetComponent<Label>();
}

// A sunk parchment slot that stretches without seams.
Image& SlotBackground(Node& node) {
    auto& image = node.AddComponent<Image>();
    image.picture = Picture{"ui/row.svg"};
    image.slice = 32.0f;
    image.sliceSource = 32.0f / 128.0f;
    return image;
}

// A transparent button over the whole of its parent: the parent is what the player taps.
Node& TapArea(Node& parent, const std::string& name) {
    Node& node = parent.AddChild(name);
    node.rect = RectTransform::Stretch();
    node.AddComponent<Button>();
    return node;
}

// Counts and prices over pictures or coloured rows: a dark rim keeps them readable on any
// background.
Label& Number(Node& parent, const std::string& name, const RectTransform& rect, float size,
              Color color, TextAlignment alignment) {
    Label& label = LabelOf(UiKit::Text(parent, name, rect, "", size, color, alignment));
    label.bold = true;
    label.wrap = false;
    label.outline = kOutline;
    return label;
}

// A small parchment plate with an icon and a number, for the top bar.
Node& Counter(Node& parent, const std::string& name, float x, float width, const std::string& icon,
              Label*& amount, float rightInset) {
    Node& plate = UiKit::Panel(parent, name,
                               RectTransform::At({0, 0}, {x, kTopBarY}, {width, kCounterHeight}));
    plate.GetComponent<Image>()->slice = 40.0f;
    UiKit::Picture(plate, "Icon", RectTransform::At({0.0f, 0.5f}, {14.0f, 0.0f}, {80.0f, 80.0f}),
                   icon);
    Node& text =
        UiKit::Text(plate, "Amount", RectTransform::Stretch(106.0f, 0.0f, rightInset, 0.0f), "0",
                    52.0f, UiKit::kInk, TextAlignment::Left);
    LabelOf(text).bold = true;
    LabelOf(text).wrap = false;
    amount = &LabelOf(text);
    return plate;
}

// A framed menu over the dimmed scene: `holder` carries the menu's components and stays shown;
// its "Window" child is what opens and closes.
struct MenuWindow {
    Node* window = nullptr;
    Node* panel = nullptr;
    Node* close = nullptr;
};

MenuWindow Window(Node& holder, const std::string& title, const RectTransform& frame) {
    MenuWindow w;
    w.window = &holder.AddChild("Window");
    UiKit::Dimmer(*w.window, "Dim");
    w.panel = &UiKit::Panel(*w.window, "Panel", frame);
    Node& heading = UiKit::Text(
        *w.panel, "Title",
        RectTransform::At({0.0f, 0.0f}, {60.0f, 44.0f}, {frame.sizeDelta.x - 200.0f, 72.0f}), title,
        UiKit::kTitleText, UiKit::kInk, TextAlignment::Left);
    LabelOf(heading).bold = true;
    w.close = &UiKit::CloseButton(*w.panel);
    w.window->SetActive(false);
    return w;
}

// A sideways list in a bottom panel: its content hangs from the list's bottom edge, so the rows
// stay put while the list grows upwards for an open menu.
Node& BottomList(Node& panel, const std::string& hint, InventoryListLayout*& layout) {
    Node& hintNode =
        UiKit::Text(panel, "Hint", RectTransform::Stretch(36.0f, 30.0f, 36.0f, 30.0f), hint, 36.0f);
    Node& list =
        UiKit::List(panel, "List",
                    RectTransform::Stretch(kListInset, kListInset, kListInset, kListInset), true);
    Node& content = *list.Find("Content");
    content.rect.anchorMin = {0.0f, 1.0f};
    content.rect.anchorMax = {0.0f, 1.0f};
    content.rect.pivot = {0.0f, 1.0f};
    content.rect.anchoredPosition = {0.0f, 0.0f};
    content.rect.sizeDelta = {0.0f, kPanelHeight - 2.0f * kListInset};
    layout = &list.AddComponent<InventoryListLayout>();
    layout->content = &content;
    layout->emptyHint = &hintNode;
    return content;
}

// An entry's menu: it opens above its slot with the button that sends the unit to the cauldron
// and a close button.
void EntryMenu(Node& entry) {
    Node& menu =
        UiKit::Panel(entry, "Menu", RectTransform::At({0.5f, 0.0f}, {0.0f, -10.0f}, kEntryMenu));
    menu.rect.pivot = {0.5f, 1.0f};
    UiKit::TextButton(menu, "ToCauldron",
                      RectTransform::At({0.0f, 0.5f}, {22.0f, 0.0f}, {314.0f, 104.0f}),
                      "To cauldron", UiKit::ButtonKind::Green);
    UiKit::IconButton(menu, "Close",
                      RectTransform::At({1.0f, 0.5f}, {-22.0f, 0.0f}, {104.0f, 104.0f}),
                      "ui/close.svg");
    menu.SetActive(false);
}

Node& BottomPanel(Node& canvas, const std::string& name, float x) {
    return UiKit::Panel(canvas, name,
                        RectTransform::At({0.0f, 0.0f}, {x, kPanelsTop}, {540.0f, kPanelHeight}));
}

UI_Inventory& IngredientPanel(SceneContext& ctx) {
    Node& panel = BottomPanel(*ctx.canvas, "Ingredients", 0.0f);
    InventoryListLayout* layout = nullptr;
    Node& content = BottomList(panel, "Buy ingredients in the shop", layout);
    Node& entry = content.AddChild("Template");
    entry.rect = RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {kSlot, kSlot});
    SlotBackground(entry);
    UiKit::Picture(entry, "Icon", RectTransform::At({0.5f, 0.5f}, {0.0f, -4.0f}, {112.0f, 112.0f}),
                   "");
    Number(entry, "Count", RectTransform::At({1.0f, 1.0f}, {-10.0f, -4.0f}, {100.0f, 52.0f}), 40.0f,
           UiKit::kLight, TextAlignment::Right);
    TapArea(entry, "Button");
    EntryMenu(entry);

    auto& ui = panel.AddComponent<UI_Inventory>();
    ui.audioManager = ctx.audioManager;
    ui.InventoryScrollView = &content;
    ui.inventory = ctx.inventory;
    return ui;
}

UI_PotionInventory& PotionPanel(SceneContext& ctx, TutorialLink& tutorial) {
    Node& panel = BottomPanel(*ctx.canvas, "Potions", 540.0f);
    InventoryListLayout* layout = nullptr;
    Node& content = BottomList(panel, "Your brewed potions go here", layout);
    Node& entry = content.AddChild("Template");
    entry.rect = RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {kSlot, kSlot});
    SlotBackground(entry);
    UiKit::Picture(entry, "Picture",
                   RectTransform::At({0.5f, 0.5f}, {-8.0f, -2.0f}, {118.0f, 118.0f}), "");
    UiKit::Picture(entry, "Badge", RectTransform::At({1.0f, 1.0f}, {-4.0f, -4.0f}, {64.0f, 64.0f}),
                   "");
    TapArea(entry, "Button");
    EntryMenu(entry);

    auto& ui = panel.AddComponent<UI_PotionInventory>();
    ui.audioManager = ctx.audioManager;
    ui.InventoryScrollView = &content;
    ui.progressPotione = ctx.brew;
    ui.qualityRank = QualityBadges();
    ui.tutorial = &tutorial;
    return ui;
}

void TopBar(SceneContext& ctx, GameCurrency& wallet, Node*& addBoilParts) {
    Node& bar = ctx.canvas->AddChild("TopBar");
    bar.rect = RectTransform::At({0.0f, 0.0f}, {0.0f, 0.0f}, {1080.0f, 140.0f});
    Counter(bar, "Coins", 16.0f, 370.0f, "ui/coin.svg", wallet.UICoins, 16.0f);
    Node& parts =
        Counter(bar, "BoilParts", 402.0f, 300.0f, "ui/boil_part.svg", wallet.UIBoilParts, 120.0f);
    addBoilParts = &UiKit::IconButton(
        parts, "Add", RectTransform::At({1.0f, 0.5f}, {-4.0f, 0.0f}, {104.0f, 104.0f}),
        "ui/plus.svg");
}

// A round menu button with its name under it, so that a first-time player knows what it opens.
Node& Medallion(Node& bar, const std::string& name, int slot, const std::string& picture,
                const std::string& caption) {
    const float x = 24.0f + static_cast<float>(slot) * (kMedallion + kMedallionGap);
    Node& button = UiKit::IconButton(
        bar, name, RectTransform::At({0.0f, 0.0f}, {x, 0.0f}, {kMedallion, kMedallion}), picture);
    Number(button, "Caption",
           RectTransform::At({0.5f, 1.0f}, {0.0f, 42.0f}, {kMedallion + kMedallionGap, 44.0f}),
           36.0f, UiKit::kLight, TextAlignment::Center)
        .text = caption;
    return button;
}

RectTransform MenuFrame() {
    return RectTransform::At({0.0f, 0.0f}, {kMenuFrameX, kMenuFrameTop}, kMenuFrame);
}

// The list inside a framed menu, under its title and a line that says what a tap on a row does.
Node& MenuList(Node& panel, const std::string& howTo) {
    UiKit::Text(panel, "HowTo", RectTransform::At({0.0f, 0.0f}, {62.0f, 120.0f}, {800.0f, 48.0f}),
                howTo, UiKit::kBodyText, UiKit::kInk, TextAlignment::Left);
    Node& list =
        UiKit::List(panel, "List", RectTransform::Stretch(44.0f, 180.0f, 44.0f, 48.0f), false);
    return *list.Find("Content");
}

void IngredientShop(SceneContext& ctx, UI_Inventory& inventoryPanel, ItemPriceChanges& prices,
                    TutorialLink& tutorial, Node& shopButton) {
    Node& holder = ctx.canvas->AddChild("IngredientShop");
    MenuWindow w = Window(holder, "Ingredient shop", MenuFrame());
    Node& content = MenuList(*w.panel, "Tap an ingredient to buy it.");
    Node& row = content.AddChild("Template");
    row.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 0.0f}, {kRowWidth, 130.0f});
    SlotBackground(row);
    UiKit::Picture(row, "Icon", RectTransform::At({0.0f, 0.5f}, {16.0f, 0.0f}, {104.0f, 104.0f}),
                   "");
    Number(row, "Price", RectTransform::At({1.0f, 0.5f}, {-28.0f, 0.0f}, {240.0f, 80.0f}), 48.0f,
           UiKit::kLight, TextAlignment::Right);
    TapArea(row, "Button");
    UiKit::Text(row, "Name", RectTransform::At({0.0f, 0.5f}, {140.0f, 0.0f}, {480.0f, 80.0f}), "",
                44.0f, UiKit::kInk, TextAlignment::Left);

    // The detail view covers the lower part of the list; rows above it stay tappable.
    Node& detail = UiKit::Panel(*w.panel, "Detail",
                                RectTransform::At({0.5f, 1.0f}, {0.0f, -36.0f}, {920.0f, 560.0f}));
    Node& buttons = detail.AddChild("Buttons");
    buttons.rect = RectTransform::Stretch();
    UiKit::TextButton(buttons, "Buy",
                      RectTransform::At({0.0f, 1.0f}, {56.0f, -52.0f}, {380.0f, 116.0f}), "Buy",
                      UiKit::ButtonKind::Green);
    UiKit::TextButton(buttons, "Cancel",
                      RectTransform::At({1.0f, 1.0f}, {-56.0f, -52.0f}, {380.0f, 116.0f}), "Cancel",
                      UiKit::ButtonKind::Red);
    Node& name =
        UiKit::Text(detail, "Name", RectTransform::At({0.5f, 0.0f}, {0.0f, 52.0f}, {800.0f, 72.0f}),
                    "", UiKit::kTitleText);
    LabelOf(name).bold = true;
    UiKit::Picture(detail, "Icon",
                   RectTransform::At({0.0f, 0.0f}, {110.0f, 140.0f}, {220.0f, 220.0f}), "");
    Number(detail, "Price", RectTransform::At({0.0f, 0.0f}, {470.0f, 200.0f}, {330.0f, 100.0f}),
           64.0f, UiKit::kLight, TextAlignment::Left);
    UiKit::Picture(detail, "Coin",
                   RectTransform::At({0.0f, 0.0f}, {380.0f, 210.0f}, {80.0f, 80.0f}),
                   "ui/coin.svg");
    detail.SetActive(false);

    auto& shop = holder.AddComponent<UI_Shop>();
    shop.audioManager = ctx.audioManager;
    shop.InventoryScrollView = &content;
    shop.inventory = ctx.inventory;
    shop.ItemDetailedMenu = &detail;
    auto& buyer = holder.AddComponent<ItemBuyed>();
    buyer.audioManager = ctx.audioManager;
    buyer.UIInventory = &inventoryPanel;
    buyer.ShopUI = w.window;
    buyer.ShopButton = &shopButton;
    buyer.itemPriceChanges = &prices;
    buyer.tutorial = &tutorial;

    shopButton.GetComponent<Button>()->AddListener([&buyer] { buyer.OpenShop(); });
    w.close->GetComponent<Button>()->AddListener([&buyer] { buyer.ClosseShop(); });
    ctx.shop = &shop;
    ctx.itemBuyed = &buyer;
}

void SellShop(SceneContext& ctx, UI_PotionInventory& potions, TutorialLink& tutorial,
              Node& sellButton) {
    Node& holder = ctx.canvas->AddChild("SellShop");
    MenuWindow w = Window(holder, "Sell potions", MenuFrame());
    Node& hint = UiKit::Text(
        *w.panel, "Hint", RectTransform::At({0.5f, 0.0f}, {0.0f, 220.0f}, {800.0f, 200.0f}),
        "No potions to sell yet.\nBrew one in the cauldron!", UiKit::kBodyText);
    Node& content = MenuList(*w.panel, "Tap a potion to sell it.");
    auto& layout = content.Parent()->AddComponent<InventoryListLayout>();
    layout.content = &content;
    layout.menuChild = 5;
    layout.headroom = 0.0f;
    layout.placeMenus = false;
    layout.emptyHint = &hint;

    Node& row = content.AddChild("Template");
    row.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 0.0f}, {kRowWidth, 150.0f});
    SlotBackground(row);
    UiKit::Picture(row, "Picture", RectTransform::At({0.0f, 0.5f}, {16.0f, 0.0f}, {118.0f, 118.0f}),
                   "");
    UiKit::Text(row, "Name", RectTransform::At({0.0f, 0.0f}, {150.0f, 12.0f}, {700.0f, 60.0f}), "",
                42.0f, UiKit::kInk, TextAlignment::Left);
    Node& tap = TapArea(row, "Button");
    tap.AddComponent<Image>().color = Color::Clear();
    Number(row, "Price", RectTransform::At({0.0f, 1.0f}, {236.0f, -12.0f}, {240.0f, 64.0f}), 46.0f,
           UiKit::kLight, TextAlignment::Left);
    UiKit::Picture(row, "Badge", RectTransform::At({0.0f, 1.0f}, {150.0f, -10.0f}, {70.0f, 70.0f}),
                   "");
    Node& menu = row.AddChild("SellMenu");
    menu.rect = RectTransform::At({1.0f, 0.5f}, {-8.0f, 0.0f}, {460.0f, 136.0f});
    UiKit::Panel(menu, "Backing", RectTransform::Stretch()).GetComponent<Image>()->slice = 48.0f;
    UiKit::TextButton(menu, "Sell",
                      RectTransform::At({0.0f, 0.5f}, {20.0f, 0.0f}, {200.0f, 104.0f}), "Sell",
                      UiKit::ButtonKind::Green);
    // Words rather than a cross, so that it is not taken for the shop's own close button.
    UiKit::TextButton(menu, "Keep",
                      RectTransform::At({1.0f, 0.5f}, {-20.0f, 0.0f}, {200.0f, 104.0f}), "Keep",
                      UiKit::ButtonKind::Red);
    menu.SetActive(false);
    Node& sold = row.AddChild("Sold");
    sold.rect = RectTransform::At({1.0f, 0.5f}, {-28.0f, 0.0f}, {230.0f, 104.0f});
    UiKit::Picture(sold, "Tick", RectTransform::At({0.0f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}),
                   "ui/check.svg");
    Node& soldText = UiKit::Text(sold, "Label", RectTransform::Stretch(92.0f, 0.0f, 0.0f, 0.0f),
                                 "Sold", 46.0f, UiKit::kInk, TextAlignment::Left);
    LabelOf(soldText).bold = true;
    sold.SetActive(false);

    auto& shop = holder.AddComponent<UI_SellShop>();
    shop.audioManager = ctx.audioManager;
    shop.potionInventory = &potions;
    shop.QualityRank = QualityBadges();
    shop.InventoryScrollView = &content;
    shop.SellShop = w.window;
    shop.tutorial = &tutorial;
    sellButton.GetComponent<Button>()->AddListener([&shop] { shop.OpenSellShop(); });
    w.close->GetComponent<Button>()->AddListener([&shop] { shop.CloseSellShop(); });
    ctx.sellShop = &shop;
}

void BoilPartsMenu(SceneContext& ctx, CauldronUpgrade* upgrade, Node& openButton) {
    Node& holder = ctx.canvas->AddChild("BoilPartsMenu");
    MenuWindow w = Window(holder, "Cauldron parts",
                          RectTransform::At({0.0f, 0.0f}, {90.0f, 400.0f}, {900.0f, 1100.0f}));
    Node& panel = *w.panel;
    UiKit::Picture(panel, "Picture",
                   RectTransform::At({0.5f, 0.0f}, {0.0f, 130.0f}, {180.0f, 180.0f}),
                   "ui/boil_part.svg");
    UiKit::Text(panel, "About", RectTransform::At({0.5f, 0.0f}, {0.0f, 320.0f}, {740.0f, 100.0f}),
                "Every 5 parts give the cauldron one more plate.", UiKit::kBodyText);

    Node& offer = panel.AddChild("NextLevel");
    offer.rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 440.0f}, {740.0f, 300.0f});
    UiKit::Text(offer, "Caption", RectTransform::At({0.0f, 0.0f}, {0.0f, 0.0f}, {560.0f, 100.0f}),
                "Parts still needed for the next plate:", UiKit::kBodyText, UiKit::kInk,
                TextAlignment::Left);
    Node& amount = UiKit::Text(offer, "Amount",
                               RectTransform::At({1.0f, 0.0f}, {0.0f, 0.0f}, {160.0f, 100.0f}), "5",
                               72.0f, UiKit::kInk, TextAlignment::Center);
    LabelOf(amount).bold = true;
    Node& buy = UiKit::TextButton(offer, "Buy",
                                  RectTransform::At({0.5f, 1.0f}, {0.0f, -30.0f}, {640.0f, 120.0f}),
                                  "Buy 1 part for 2000$", UiKit::ButtonKind::Green);

    Node& largest = UiKit::Text(panel, "Largest",
                                RectTransform::At({0.5f, 0.0f}, {0.0f, 470.0f}, {740.0f, 200.0f}),
                                "Your cauldron is as big as it gets.", UiKit::kBodyText);
    LabelOf(largest).bold = true;

    Node& booster = UiKit::TextButton(
        panel, "StarterGift", RectTransform::At({0.5f, 1.0f}, {0.0f, -110.0f}, {740.0f, 160.0f}),
        "Starter gift:\n2 parts + 2500$", UiKit::ButtonKind::Wood);
    LabelOf(*booster.Find("Label")).wrap = true;

    auto& menu = holder.AddComponent<BuyGameCurrency>();
    menu.audioManager = ctx.audioManager;
    menu.BoilPartsBuyMenu = w.window;
    menu.amountOfBoilPartsToNextLvl = &LabelOf(amount);
    menu.StarterBooster = &booster;
    menu.upgrade = upgrade;
    menu.NextLevelOffer = &offer;
    menu.BuyButton = &buy;
    menu.LargestCauldronNote = &largest;
    openButton.GetComponent<Button>()->AddListener([&menu] { menu.OpenBuyBoilPartsMenu(); });
    w.close->GetComponent<Button>()->AddListener([&menu] { menu.CloseBuyBoilPartsMenu(); });
    buy.GetComponent<Button>()->AddListener([&menu] { menu.BuyBoilParts(); });
    booster.GetComponent<Button>()->AddListener([&menu] { menu.OnStartBoosterBuy(); });
    ctx.buyGameCurrency = &menu;
}

}  // namespace

void TradeSceneBuilder::Build(SceneContext& ctx) {
    const SceneLookup nodes(ctx.scene->Root());
    auto& wallet = nodes.Attach<GameCurrency>("Systems/Wallet");
    auto& lookUp = nodes.Attach<FindItemByName>("Systems/FindItemByName");
    lookUp.inventory = ctx.inventory;
    auto& tutorial = nodes.Attach<TutorialLink>("Systems/TutorialLink");
    auto& prices = nodes.Attach<ItemPriceChanges>("Systems/ItemPriceChanges");
    if (ctx.content != nullptr) {
        prices.MinutesToUpdateCap = ctx.content->Scene().Shop.MinutesToUpdateCap;
        prices.Modifier = ctx.content->Scene().Shop.Modifier;
    }
    ctx.wallet = &wallet;
    ctx.findItemByName = &lookUp;
    ctx.tutorialLink = &tutorial;
    ctx.itemPriceChanges = &prices;

    CauldronUpgrade* upgrade = nullptr;
    if (ctx.plates != nullptr) {
        upgrade = &ctx.plates->GetNode().AddComponent<CauldronUpgrade>();
        upgrade->plates = ctx.plates;
    }
    ctx.cauldronUpgrade = upgrade;

    Node* addBoilParts = nullptr;
    TopBar(ctx, wallet, addBoilParts);
    Node& bar = ctx.canvas->AddChild("Menu");
    bar.rect = RectTransform::At({0.0f, 0.0f}, {0.0f, kMenuBarY}, {1080.0f, 140.0f});
    ctx.menuBar = &bar;
    Node& shopButton = Medallion(bar, "Shop", 0, "ui/shop.svg", "Shop");
    Node& sellButton = Medallion(bar, "Sell", 1, "ui/sell.svg", "Sell");

    UI_Inventory& ingredients = IngredientPanel(ctx);
    UI_PotionInventory& potions = PotionPanel(ctx, tutorial);
    ctx.uiInventory = &ingredients;
    ctx.uiPotionInventory = &potions;
    if (ctx.plates != nullptr) {
        ctx.plates->itemAddToBoil = &ingredients.OnItemAddToBoil;
        ctx.plates->potionAddedToBoil = &potions.OnPotionAddedToBoil;
    }

    // Menus last, so that they lie over everything built so far.
    IngredientShop(ctx, ingredients, prices, tutorial, shopButton);
    SellShop(ctx, potions, tutorial, sellButton);
    BoilPartsMenu(ctx, upgrade, *addBoilParts);
}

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
