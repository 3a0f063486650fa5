/*
 * Drives the ingredient and potion panels by taps and checks what they pass to the cauldron, when
 * they save and which entries they keep in their lists. The ingredient fixture records the panel's
 * send event, while the potion tests look at the brew itself and at the panel's entries by
 * position. A typical test stocks the panel, taps an entry's button to open its menu, then taps
 * inside that menu. One test builds a small scene by hand instead, to see what the panel does at
 * its start. The brew and tutorial flags are statics shared by all tests, so whatever sets them
 * must put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TradeHarness.h"
#include "core/FindItemByName.h"
#include "core/Item.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/TapTargets.h"
#include "platform/headless/HeadlessBackend.h"
#include "trade/UI_Inventory.h"
#include "trade/UI_PotionInventory.h"
#include "tutorial/Tutorial.h"

namespace cauldron::testing {
namespace {

class IngredientPanel : public ::testing::Test {
  protected:
    Harness h;
    // Looked up in h, so it must stay declared below it: members are initialised in the order they
    // are written.
    UI_Inventory& panel = h.Find<UI_Inventory>();
    // What reached the cauldron: each ingredient's name and its count as the event saw it.
    std::vector<std::pair<std::string, int>> sent;

    // Copies the name and count inside the callback, because the Item goes on changing afterwards.
    // A recorded count of 0 therefore shows that the panel lowers the quantity before it raises
    // the event.
    void SetUp() override {
        panel.OnItemAddToBoil.Subscribe(
            nullptr, nullptr, [this](Item& item) { sent.emplace_back(item.Name, item.Quantity); });
    }
    // The static outlives the harness. Left true, also by a test that stopped at a failed ASSERT,
    // it would have the next test's taps refused.
    void TearDown() override { ProgressOfMakingPotine::isAllPlatesPlaced = false; }
    Item& Ingredient(const std::string& name) { return *FindItemByName::Instance->FindItem(name); }
    std::string Entry(const std::string& name) { return kIngredients + name; }
    bool MenuShown(const std::string& name) { return h.Shown(Entry(name) + "/Menu"); }
    // Keeps the panel's own order, which the tests compare as well as the names.
    std::vector<std::string> Owned() {
        std::vector<std::string> names;
        for (Item* item : panel.existingInventoryItems)
            names.push_back(item->Name);
        return names;
    }
};

// Toad Eye, Bat Wing and Troll Moss start at positions 0, 1 and 2. Sending the only Toad Eye moves
// the others down by one, so a button that remembered its position would now open the wrong menu.
// Troll Moss is bought twice so that its entry outlives one send.
TEST_F(IngredientPanel, ButtonsFindTheirIngredientByIdAfterEntriesBeforeThemWent) {
    BuyInShop(h, {"Toad Eye", "Bat Wing", "Troll Moss", "Troll Moss"});
    int saves = 0;
    // The check runs inside the save, as only there can it tell that the owned flag already agrees
    // with the quantity when the data is written. Afterwards the order of the two would no longer
    // show.
    panel.saveLoadManager.SetHandler([&] {
        ++saves;
        EXPECT_EQ(Ingredient("Toad Eye").isItemInInventory, Ingredient("Toad Eye").Quantity > 0);
    });
    SendToCauldron(h, "Toad Eye");
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, int>>{{"Toad Eye", 0}}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Owned(), (std::vector<std::string>{"Bat Wing", "Troll Moss"}));
    EXPECT_FALSE(Ingredient("Toad Eye").isItemInInventory);
    EXPECT_EQ(h.Find(Entry("Toad Eye")), nullptr);

    // Troll Moss now stands at position 1, where its button was bound with id 15.
    h.Tap(Entry("Troll Moss") + "/Button");
    EXPECT_TRUE(MenuShown("Troll Moss"));
    EXPECT_FALSE(MenuShown("Bat Wing"));
    h.Tap(Entry("Troll Moss") + "/Menu/ToCauldron");
    EXPECT_EQ(sent.back(), (std::pair<std::string, int>{"Troll Moss", 1}));
    EXPECT_EQ(TextAt(h, Entry("Troll Moss") + "/Count"), "1");
    EXPECT_FALSE(MenuShown("Troll Moss"));
    EXPECT_EQ(saves, 2);
}

TEST_F(IngredientPanel, WhileABrewRunsOrTheAlchemistThrowsNothingIsSent) {
    BuyInShop(h, {"Toad Eye", "Bat Wing"});
    bool throwing = false;
    // The panel reads this flag through the pointer, so changing the local starts and ends a throw
    // without playing one.
    panel.isAnimatingThrow = &throwing;
    // Opened before either flag is set, since a refused tap would not open it and the send button
    // has to be tried from an open menu.
    h.Tap(Entry("Bat Wing") + "/Button");
    ASSERT_TRUE(MenuShown("Bat Wing"));

    ProgressOfMakingPotine::isAllPlatesPlaced = true;
    h.ClearSounds();
    h.ClearLog();
    h.Tap(Entry("Bat Wing") + "/Menu/ToCauldron");
    h.Tap(Entry("Toad Eye") + "/Button");
    ProgressOfMakingPotine::isAllPlatesPlaced = false;
    throwing = true;
    h.Tap(Entry("Bat Wing") + "/Menu/ToCauldron");
    h.Tap(Entry("Toad Eye") + "/Button");
    EXPECT_TRUE(sent.empty());
    // Only the tap refused for the brew says so, with the refusal cue; the throw is
    // over in a moment.
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"NotEnough"}));
    // Four taps leave two lines, one for each state: the brew flag comes first, the throw flag
    // second.
    EXPECT_EQ(h.Log(), (std::vector<std::string>{"True False", "False True"}));
    EXPECT_FALSE(MenuShown("Toad Eye"));
    EXPECT_EQ(Ingredient("Bat Wing").Quantity, 1);
}

// Two menus are open when the single Toad Eye runs out. Bat Wing's closes with it, though its own
// count stays at 2.
TEST_F(IngredientPanel, AnIngredientRunningOutClosesEveryOpenMenu) {
    BuyInShop(h, {"Toad Eye", "Bat Wing", "Bat Wing"});
    h.Tap(Entry("Bat Wing") + "/Button");
    // The same menu opened twice is still wired once.
    h.Tap(Entry("Toad Eye") + "/Button");
    h.Tap(Entry("Toad Eye") + "/Button");
    h.ClearSounds();
    h.Tap(Entry("Toad Eye") + "/Menu/ToCauldron");
    // A send button wired twice would have raised the event twice; the exact list of sounds below
    // catches a doubled cue in the same way.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"ButtonClick4", "ButtonClick"}));
    EXPECT_FALSE(MenuShown("Bat Wing"));
    EXPECT_EQ(TextAt(h, Entry("Bat Wing") + "/Count"), "2");
    // A closed menu's exit button is silent.
    h.ClearSounds();
    // Calls the handler directly with the ingredient's id, as its menu is already shut.
    panel.OnExitBoilingButtonPressed(Ingredient("Bat Wing").id);
    EXPECT_TRUE(h.Sounds().empty());
}

TEST_F(IngredientPanel, AnIngredientBoughtAfterItRanOutComesBackAtTheEnd) {
    BuyInShop(h, {"Toad Eye", "Bat Wing"});
    SendToCauldron(h, "Toad Eye");
    h.Frames(1);
    BuyInShop(h, {"Toad Eye"});
    EXPECT_EQ(Owned(), (std::vector<std::string>{"Bat Wing", "Toad Eye"}));
    // The prefix ends in a slash, which is cut off to get the path of the list's content node. Its
    // last child must match the end of Owned(), so that the screen and the data keep one order.
    Node* content = h.Find(kIngredients.substr(0, kIngredients.size() - 1));
    EXPECT_EQ(content->Child(content->ChildCount() - 1)->Name(), "Toad Eye");
    EXPECT_EQ(TextAt(h, Entry("Toad Eye") + "/Count"), "1");
    h.Tap(Entry("Toad Eye") + "/Button");
    // The entry was made anew, so its menu has to be wired again, but only once: a second listener
    // would try to send the one Toad Eye twice.
    EXPECT_EQ(h.Get<Button>(Entry("Toad Eye") + "/Menu/ToCauldron").ListenerCount(), 1u);
    h.Tap(Entry("Toad Eye") + "/Menu/ToCauldron");
    EXPECT_EQ(sent.back(), (std::pair<std::string, int>{"Toad Eye", 0}));
}

TEST_F(IngredientPanel, AnOpenMenuShowsAboveItsSlotInsideThePanelSides) {
    BuyInShop(h, {"Toad Eye", "Bat Wing", "Troll Moss"});
    Node& list = *h.Find("Canvas/Ingredients/List");
    // Lets the layout settle before it is measured; the same frame is needed after the menu opens
    // and after it closes.
    h.Frames(1);
    const Rect closed = list.CanvasRect();
    h.Tap(Entry("Toad Eye") + "/Button");
    h.Frames(1);
    const Rect open = list.CanvasRect();
    const Rect menu = h.Find(Entry("Toad Eye") + "/Menu")->CanvasRect();
    const Rect slot = h.Find(Entry("Toad Eye"))->CanvasRect();
    // Y grows downwards, so a smaller y is a higher top edge. The bottom edge below must not move:
    // the list grows upwards only.
    EXPECT_LT(open.y, closed.y);
    EXPECT_FLOAT_EQ(open.y + open.h, closed.y + closed.h);
    EXPECT_LE(menu.y + menu.h, slot.y);
    EXPECT_GE(menu.y, open.y);
    EXPECT_GE(menu.x, open.x);
    EXPECT_LE(menu.x + menu.w, open.x + open.w);
    // Closed again, the list gives the room above back to the scene.
    h.Tap(Entry("Toad Eye") + "/Menu/Close");
    h.Frames(1);
    EXPECT_FLOAT_EQ(list.CanvasRect().y, closed.y);
    EXPECT_FALSE(MenuShown("Toad Eye"));
}

// A finger's tap at the centre of a node, through the same routing as the window's input, once
// the player has seen what the last tap opened.
void FingerTap(Harness& h, const std::string& path) {
    // Without this wait the tap would count as part of the same burst as the last one, and do
    // nothing on a menu that has only just opened.
    h.Wait(TapTargets::kSettle);
    h.FingerTap(path);
}

// A tap by path names its button, but a finger gets whatever lies under the point. This shows that
// the menu, which opens above the closed list, really receives it.
TEST_F(IngredientPanel, AFingerReachesTheMenuThatOpensAboveThePanel) {
    BuyInShop(h, {"Toad Eye", "Bat Wing"});
    h.Frames(1);
    FingerTap(h, Entry("Bat Wing"));
    ASSERT_TRUE(MenuShown("Bat Wing"));
    h.Frames(1);
    FingerTap(h, Entry("Bat Wing") + "/Menu/ToCauldron");
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, int>>{{"Bat Wing", 0}}));
}

TEST(IngredientPanelStart, DropsLoadedIngredientsThatHaveRunOut) {
    Platform platform;
    Scene scene(platform);
    Node& content = scene.Root().AddUiChild("Content");
    // The order of the children matters: the count is read further down as child 1, after the icon
    // at 0.
    Node& entry = content.AddChild("Template");
    entry.AddChild("Icon").AddComponent<Image>();
    entry.AddChild("Count").AddComponent<Label>();
    entry.AddChild("Button").AddComponent<Button>();
    Node& menu = entry.AddChild("Menu");
    menu.AddChild("Boil").AddComponent<Button>();
    menu.AddChild("Exit").AddComponent<Button>();
    menu.SetActive(false);
    // Sized once, before the panel is given pointers to the items; growing the vector later could
    // move them and leave those pointers dangling.
    std::vector<Item> items(5);
    // Two zeros side by side catch a removal loop that skips the item after an erased one, and -1
    // must go as 0 does. What stays is I2 with 2 and I4 with 1.
    const int quantities[] = {0, 0, 2, -1, 1};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].Name = "I" + std::to_string(i);
        items[i].id = static_cast<int>(i) + 1;
        items[i].Quantity = quantities[i];
    }
    auto& panel = scene.Root().AddChild("Panel").AddComponent<UI_Inventory>();
    // The content node and the loaded items have to be in place before scene.Start(), which is
    // when the panel drops the empty ones and builds its entries.
    panel.InventoryScrollView = &content;
    for (Item& item : items)
        panel.existingInventoryItems.push_back(&item);
    scene.Start();
    ASSERT_EQ(panel.existingInventoryItems.size(), 2u);
    EXPECT_EQ(panel.existingInventoryItems[0], &items[2]);
    EXPECT_EQ(panel.existingInventoryItems[1], &items[4]);
    ASSERT_EQ(panel.UIInventoryItems.size(), 2u);
    EXPECT_EQ(panel.UIInventoryItems[0]->Name(), "I2");
    EXPECT_EQ(panel.UIInventoryItems[1]->Name(), "I4");
    EXPECT_EQ(panel.UIInventoryItems[0]->Child(1)->GetComponent<Label>()->text, "2");
    EXPECT_TRUE(items[2].isItemInInventory);
    // The template only serves to be copied, so it must not show as an entry itself.
    EXPECT_FALSE(entry.ActiveSelf());
}

class PotionPanel : public ::testing::Test {
  protected:
    Harness h;
    UI_PotionInventory& panel = h.Find<UI_PotionInventory>();
    // Position is the index into both existingPotions and UIInventoryItems. This and Badge need an
    // entry to exist there: the slot is null once the potion has left, or while it lies far from
    // the view.
    std::string EntryPath(std::size_t position) { return panel.UIInventoryItems[position]->Path(); }
    std::string Badge(std::size_t position) {
        return panel.UIInventoryItems[position]->Child(1)->GetComponent<Image>()->picture.key;
    }
};

// Two Health Potions of different quality and value must not merge into one entry. Using up the
// middle one must leave the positions of the others alone, since their buttons rely on them.
TEST_F(PotionPanel, EveryPotionHasItsOwnEntryWhosePositionStaysItsKey) {
    int saves = 0;
    panel.saveLoadManager.SetHandler([&] { ++saves; });
    TakePotion(h, "Health Potion", 4, 30);
    TakePotion(h, "Health Potion", 1, 31);
    TakePotion(h, "Swamp Tonic", 2, 48);
    EXPECT_EQ(saves, 3);
    ASSERT_EQ(panel.existingPotions.size(), 3u);
    EXPECT_EQ(Badge(0), "ui/quality_4.svg");
    EXPECT_EQ(Badge(1), "ui/quality_1.svg");
    EXPECT_EQ(Badge(2), "ui/quality_2.svg");
    // Qualities 1 to 4 have a badge in these tests; 0 and 5 are the values just outside and get an
    // empty key.
    EXPECT_TRUE(panel.BadgeFor(0).empty());
    EXPECT_TRUE(panel.BadgeFor(5).empty());

    // The second Health Potion goes back to the cauldron as an ingredient worth its value.
    h.Tap(EntryPath(1) + "/Button");
    h.ClearSounds();
    // Measured before the send, to compare with where the third entry slides to.
    const float secondPlace = panel.UIInventoryItems[1]->CanvasRect().x;
    h.Tap(EntryPath(1) + "/Menu/ToCauldron");
    EXPECT_EQ(h.Sounds().front(), "ButtonClick4");
    // The record stays in the list with its flag cleared. Erasing it would turn position 2 into 1
    // and break the last entry's key.
    EXPECT_FALSE(panel.existingPotions[1].isPotionInInventory);
    // Its entry is gone from the list; the others close up.
    EXPECT_EQ(panel.UIInventoryItems[1], nullptr);
    EXPECT_FLOAT_EQ(panel.UIInventoryItems[2]->CanvasRect().x, secondPlace);
    EXPECT_EQ(saves, 4);
    auto& brew = h.Find<ProgressOfMakingPotine>();
    EXPECT_EQ(brew.NameOfIngridients, (std::vector<std::string>{"Health Potion"}));
    // 31 is the second potion's value. The first, of the same name, is worth 30, so the price
    // tells which of the two was laid.
    EXPECT_EQ(brew.potionPrices, (std::vector<std::int32_t>{31}));

    // The others keep their positions and buttons.
    EXPECT_TRUE(panel.existingPotions[0].isPotionInInventory);
    h.Tap(EntryPath(2) + "/Button");
    EXPECT_TRUE(panel.UIInventoryItems[2]->Child(3)->ActiveSelf());
    EXPECT_FALSE(panel.UIInventoryItems[0]->Child(3)->ActiveSelf());
    h.Tap(EntryPath(2) + "/Menu/Close");
    EXPECT_FALSE(panel.UIInventoryItems[2]->Child(3)->ActiveSelf());
}

// A collection far longer than the list has entries only in and near the view; the list keeps
// the whole collection's length, so scrolling reaches every potion, in order, each with its own
// entry and menu.
TEST_F(PotionPanel, ALongCollectionHasEntriesOnlyAroundTheView) {
    panel.saveLoadManager.SetHandler([] {});
    constexpr std::size_t kMany = 300;
    // Makes 299 potions with qualities running 1, 2, 3, 4 and round again. The one added after the
    // loop takes position 299 and has a name of its own, by which the brew can be checked later.
    for (std::size_t i = 0; i + 1 < kMany; ++i)
        TakePotion(h, i % 2 == 0 ? "Health Potion" : "Swamp Tonic", 1 + static_cast<int>(i % 4),
                   30);
    TakePotion(h, "Sleeping Draught", 3, 20);
    auto entries = [&] {
        std::size_t n = 0;
        for (Node* e : panel.UIInventoryItems)
            n += e != nullptr ? 1 : 0;
        return n;
    };
    auto& list = h.Get<ScrollView>("Canvas/Potions/List");
    Node& content = *list.content;
    const Rect view = list.GetNode().CanvasRect();
    // The potion taken last was brought into view; this looks from the list's start.
    h.Frames(2);
    list.SetNormalizedPosition({0.0f, 0.0f});
    // Entries are made and dropped as a frame passes, so each jump of the scroll needs one before
    // the slots are read.
    h.Frames(1);
    ASSERT_NE(panel.UIInventoryItems[0], nullptr);
    ASSERT_NE(panel.UIInventoryItems[1], nullptr);
    const float pitch =
        panel.UIInventoryItems[1]->CanvasRect().x - panel.UIInventoryItems[0]->CanvasRect().x;
    ASSERT_GT(pitch, 0.0f);
    // Rounding down loses a part, and an entry can be cut at both edges, hence the 2. A view 3.4
    // pitches wide can touch 3 + 2 = 5 entries; the spare ones are then allowed on both sides.
    const std::size_t inView = static_cast<std::size_t>(view.w / pitch) + 2;
    EXPECT_LE(entries(), inView + 2 * UI_PotionInventory::kSpareEntries);
    EXPECT_EQ(panel.UIInventoryItems[kMany - 1], nullptr);
    // As long as all of them side by side, with the same margin at both ends.
    const float margin = panel.UIInventoryItems[0]->CanvasRect().x - content.CanvasRect().x;
    // 300 entries side by side have 299 steps between them, plus the width of one entry and the
    // two margins.
    EXPECT_NEAR(content.CanvasRect().w,
                2.0f * margin + static_cast<float>(kMany - 1) * pitch +
                    panel.UIInventoryItems[0]->CanvasRect().w,
                0.5f);

    const float full = content.CanvasRect().w;

    list.SetNormalizedPosition({1.0f, 0.0f});
    h.Frames(1);
    Node* last = panel.UIInventoryItems[kMany - 1];
    ASSERT_NE(last, nullptr);
    // Swapping the entries at one end for those at the other must not change the length, or the
    // scroll position would drift.
    EXPECT_NEAR(content.CanvasRect().w, full, 0.5f);
    EXPECT_EQ(panel.UIInventoryItems[0], nullptr);
    EXPECT_LE(entries(), inView + 2 * UI_PotionInventory::kSpareEntries);
    EXPECT_NEAR(last->CanvasRect().x + last->CanvasRect().w + margin, view.x + view.w, 0.5f);
    EXPECT_EQ(Badge(kMany - 1), "ui/quality_3.svg");
    // Position 298 leaves 2 when divided by 4, so its quality is 3, the same as the last potion's.
    EXPECT_EQ(Badge(kMany - 2), "ui/quality_" + std::to_string(1 + (kMany - 2) % 4) + ".svg");
    // Compares positions 295 to 299 with the one before each, so 294 needs an entry too. Even
    // steps show that entries made late land where a full list would have them.
    for (std::size_t p = kMany - 5; p < kMany; ++p) {
        ASSERT_NE(panel.UIInventoryItems[p - 1], nullptr);
        EXPECT_FLOAT_EQ(panel.UIInventoryItems[p]->CanvasRect().x -
                            panel.UIInventoryItems[p - 1]->CanvasRect().x,
                        pitch);
    }

    // The last one goes to the cauldron from its own entry; the list gets a place shorter.
    const float before = content.CanvasRect().w;
    h.Tap(EntryPath(kMany - 1) + "/Button");
    h.Tap(EntryPath(kMany - 1) + "/Menu/ToCauldron");
    EXPECT_FALSE(panel.existingPotions[kMany - 1].isPotionInInventory);
    EXPECT_EQ(panel.UIInventoryItems[kMany - 1], nullptr);
    // One potion fewer takes off exactly one pitch, gap included.
    EXPECT_NEAR(content.CanvasRect().w, before - pitch, 0.5f);
    auto& brew = h.Find<ProgressOfMakingPotine>();
    EXPECT_EQ(brew.NameOfIngridients, (std::vector<std::string>{"Sleeping Draught"}));

    // Back at the start, the first entries are made again, menus shut.
    list.SetNormalizedPosition({0.0f, 0.0f});
    h.Frames(1);
    ASSERT_NE(panel.UIInventoryItems[0], nullptr);
    // An entry made again starts from a shut menu, and its button must work like the first one's,
    // as the tap below shows.
    EXPECT_FALSE(panel.UIInventoryItems[0]->Child(3)->ActiveSelf());
    EXPECT_EQ(Badge(0), "ui/quality_1.svg");
    EXPECT_EQ(panel.UIInventoryItems[kMany - 2], nullptr);
    h.Tap(EntryPath(0) + "/Button");
    EXPECT_TRUE(panel.UIInventoryItems[0]->Child(3)->ActiveSelf());
}

TEST_F(PotionPanel, TheTutorialKeepsMenusShutAndABrewKeepsPotionsOut) {
    TakePotion(h, "Health Potion", 3, 30);
    Tutorial::InTutorial = true;
    h.ClearSounds();
    h.Tap(EntryPath(0) + "/Button");
    EXPECT_FALSE(panel.UIInventoryItems[0]->Child(3)->ActiveSelf());
    EXPECT_TRUE(h.Sounds().empty());

    Tutorial::InTutorial = false;
    // The menu is opened while no brew runs, so that the refusal tested next is that of the send
    // button inside it.
    h.Tap(EntryPath(0) + "/Button");
    ProgressOfMakingPotine::isAllPlatesPlaced = true;
    h.ClearSounds();
    h.Tap(EntryPath(0) + "/Menu/ToCauldron");
    // Put back at once, as this fixture has no TearDown to do it.
    ProgressOfMakingPotine::isAllPlatesPlaced = false;
    EXPECT_TRUE(h.Sounds().empty());
    EXPECT_TRUE(panel.existingPotions[0].isPotionInInventory);
}

}  // namespace
}  // namespace cauldron::testing
