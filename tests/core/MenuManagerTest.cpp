/*
 * Checks that MenuManager keeps one menu open at a time, and when it refuses to open another.
 * Opening a menu runs the hide callback of the one it replaces; the fixture's Open passes a
 * callback that adds the menu's name to hidden, so that list shows what was hidden and in which
 * order. CloseOpen runs the callback too, while Closed only reports that a menu has gone and adds
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MenuManager.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron::testing {
namespace {

constexpr MenuManager::Menu kShop{"Shop"};
constexpr MenuManager::Menu kBook{"Book"};
// The second value marks a window that must be answered: while it is open, Open refuses other
// menus and CloseOpen returns false.
constexpr MenuManager::Menu kDiscovery{"Discovery", true};
// The third value has Open refuse this menu while the flag behind brewUnderWay is true.
constexpr MenuManager::Menu kAchievements{"Achievements", false, true};

struct Menus : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    MenuManager& menus = scene.Root().AddChild("Systems").AddComponent<MenuManager>();
    bool brewing = false;
    std::vector<std::string> hidden;

    // The manager is given the flag's address, so a test can change brewing later and the next
    // Open sees it.
    Menus() { menus.brewUnderWay = &brewing; }
    bool Open(const MenuManager::Menu& menu) {
        return menus.Open(menu, [this, menu] { hidden.emplace_back(menu.name); });
    }
};

TEST_F(Menus, OpeningOneHidesTheOpenOneAndOpeningItAgainKeepsIt) {
    EXPECT_EQ(MenuManager::Find(scene), &menus);
    EXPECT_TRUE(Open(kShop));
    EXPECT_TRUE(Open(kShop));
    EXPECT_TRUE(hidden.empty());
    EXPECT_TRUE(Open(kBook));
    EXPECT_EQ(hidden, std::vector<std::string>{"Shop"});
    EXPECT_EQ(menus.OpenMenu(), "Book");

    // Closing a menu that is not the open one changes nothing.
    menus.Closed(kShop);
    EXPECT_TRUE(menus.IsOpen(kBook));
    menus.Closed(kBook);
    EXPECT_EQ(menus.OpenMenu(), "");
    EXPECT_TRUE(Open(kShop));
    EXPECT_EQ(hidden, std::vector<std::string>{"Shop"});
}

TEST_F(Menus, AWindowToAnswerRefusesOthersUntilItIsClosed) {
    ASSERT_TRUE(Open(kShop));
    EXPECT_TRUE(Open(kDiscovery));  // the game opens it over whatever the player had open
    EXPECT_EQ(hidden, std::vector<std::string>{"Shop"});
    EXPECT_FALSE(Open(kBook));
    EXPECT_TRUE(menus.IsOpen(kDiscovery));
    EXPECT_EQ(platform.log.Lines().back(), "Menu Book refused: Discovery is open");
    // Escape (CloseOpen) does not answer it either.
    EXPECT_FALSE(menus.CloseOpen());
    EXPECT_TRUE(menus.IsOpen(kDiscovery));
    menus.Closed(kDiscovery);
    EXPECT_TRUE(Open(kBook));
    EXPECT_TRUE(menus.CloseOpen());
    EXPECT_EQ(hidden, (std::vector<std::string>{"Shop", "Book"}));
    EXPECT_EQ(menus.OpenMenu(), "");
    EXPECT_FALSE(menus.CloseOpen());
}

TEST_F(Menus, AMenuThatWaitsForTheBrewIsRefusedWhileThePlatesAreFull) {
    ASSERT_TRUE(Open(kShop));
    brewing = true;
    EXPECT_TRUE(Open(kBook));
    // The refusal must come before anything is hidden, so Book stays open.
    EXPECT_FALSE(Open(kAchievements));
    EXPECT_TRUE(menus.IsOpen(kBook));
    EXPECT_EQ(platform.log.Lines().back(), "Menu Achievements refused: a brew is under way");
    brewing = false;
    EXPECT_TRUE(Open(kAchievements));
}

TEST_F(Menus, AHideThatReportsItsOwnClosingLeavesTheNewMenuOpen) {
    // This callback calls back into the manager while Open(kBook) is replacing Shop. That
    // Closed(kShop) must not clear the entry for Book.
    ASSERT_TRUE(menus.Open(kShop, [this] { menus.Closed(kShop); }));
    ASSERT_TRUE(Open(kBook));
    EXPECT_TRUE(menus.IsOpen(kBook));
}

}  // namespace
}  // namespace cauldron::testing
