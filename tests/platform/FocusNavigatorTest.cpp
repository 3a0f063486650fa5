/*
 * Drives a whole game scene with injected key and pointer events and checks where the keyboard
 * focus lands. Press runs a frame after each event, so the checks see its effects. The first test
 * walks the open shop with Tab, and the second mixes keys with a pointer press.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/FocusNavigator.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "support/Harness.h"

namespace cauldron::testing {
namespace {

const std::string kShop = "Canvas/IngredientShop/Window";

void Press(Harness& h, const std::string& key) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = key;
    h.Inject(down);
    h.Frames(1);
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    h.Inject(up);
    h.Frames(1);
}

// A node counts as under itself. A null on either side gives false, because the loop ends before
// null is ever compared.
bool Under(const Node* node, const Node* ancestor) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

TEST(FocusNavigator, WithAMenuOpenTheFocusGoesRoundItsOwnButtonsAndRowsOnly) {
    Harness h;
    h.Tap("Canvas/Menu/Shop");
    const FocusNavigator& focus = h.Session().Focus();
    const Node* shop = h.Find(kShop);
    const Node* list = h.Find(kShop + "/Panel/List");
    std::set<const Node*> visited;
    Press(h, "Tab");
    ASSERT_TRUE(focus.Shown());
    // Forty steps go round the nineteen stops twice with two to spare, so the wrap from last to
    // first is covered too.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Under(focus.Focused(), shop)) << focus.Focused()->Path();
        EXPECT_TRUE(focus.Focused()->ActiveInHierarchy());
        visited.insert(focus.Focused());
        // A row that had to scroll into the list's view is inside it now.
        if (Under(focus.Focused(), list)) {
            const Rect view = list->CanvasRect();
            const Rect row = focus.Focused()->CanvasRect();
            EXPECT_GE(row.y, view.y - 1.0f) << focus.Focused()->Path();
            EXPECT_LE(row.y + row.h, view.y + view.h + 1.0f) << focus.Focused()->Path();
        }
        Press(h, "Tab");
    }
    // The close button and every one of the eighteen ingredients' rows, the last included.
    EXPECT_TRUE(visited.contains(h.Find(kShop + "/Panel/Close")));
    EXPECT_TRUE(visited.contains(h.Find(kShop + "/Panel/List/Content/Phoenix Ash/Button")));
    // The set holds a node once however often it is visited, so the exact size also rules out a
    // stop outside the button and the rows.
    EXPECT_EQ(visited.size(), 19u);
}

TEST(FocusNavigator, EnterTapsWhatHasTheFocusAndAPointerHidesItUntilTheNextKey) {
    Harness h;
    const FocusNavigator& focus = h.Session().Focus();
    Press(h, "Tab");
    ASSERT_TRUE(focus.Shown());
    // The bound makes a focus that never reaches the button fail at the assert below instead of
    // looping forever.
    for (int i = 0; i < 20 && focus.Focused() != h.Find("Canvas/Menu/Shop"); ++i)
        Press(h, "Tab");
    ASSERT_EQ(focus.Focused(), h.Find("Canvas/Menu/Shop"));
    Press(h, "Return");
    EXPECT_TRUE(h.Shown(kShop));
    // Its button now lies behind the open shop: the focus left it with the next key.
    Press(h, "Down");
    EXPECT_TRUE(Under(focus.Focused(), h.Find(kShop)));
    const Node* before = focus.Focused();
    InputEvent press;
    press.kind = InputEvent::Kind::PointerDown;
    press.position = {5.0f, 5.0f};
    h.Inject(press);
    h.Frames(1);
    // The same event is reused, so the release comes at the point of the press.
    press.kind = InputEvent::Kind::PointerUp;
    h.Inject(press);
    h.Frames(1);
    EXPECT_FALSE(focus.Shown());
    Press(h, "Down");
    EXPECT_TRUE(focus.Shown());
    EXPECT_EQ(focus.Focused(), before) << "the first key only shows the focus again";
    Press(h, "Escape");
    EXPECT_FALSE(h.Shown(kShop));
}

}  // namespace
}  // namespace cauldron::testing
