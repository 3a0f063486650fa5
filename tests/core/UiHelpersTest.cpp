#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/ButtonExtension.h"
#include "core/ReadableInk.h"
#include "core/TestScroll.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace cauldron {
namespace {

TEST(ButtonExtension, BindsTheParametersAsTheyWereWhenAdded) {
    Platform platform;
    Scene scene(platform);
    Node& row = scene.Root().AddUiChild("Row");
    auto& button = row.AddComponent<Button>();
    std::vector<int> one;
    std::vector<std::pair<int, int>> two;
    int id = 7;
    ButtonExtension::AddEventListener<int>(button, id, [&](int v) { one.push_back(v); });
    id = 8;  // later changes do not reach the bound value
    ButtonExtension::AddEventListener<int>(button, 3, 4,
                                           [&](int a, int b) { two.emplace_back(a, b); });
    scene.Start();
    button.Click();
    EXPECT_EQ(one, (std::vector<int>{7}));
    EXPECT_EQ(two, (std::vector<std::pair<int, int>>{{3, 4}}));
    // Binding twice calls twice; removing all listeners clears both.
    ButtonExtension::AddEventListener<int>(button, 9, [&](int v) { one.push_back(v); });
    button.Click();
    EXPECT_EQ(one, (std::vector<int>{7, 7, 9}));
    button.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(one.size(), 3u);
}

// Records what reached it.
struct OuterScroll : ScrollView {
    std::vector<std::string> calls;
    void OnInitializePotentialDrag(const PointerEventData&) override { calls.push_back("init"); }
    void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(const PointerEventData&) override { calls.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { calls.push_back("end"); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<OuterScroll>(); }
};

// A horizontal list four levels below a vertical one, as the panels lay them out.
struct NestedLists {
    Platform platform;
    Scene scene{platform};
    OuterScroll* outer = nullptr;
    TestScroll* inner = nullptr;
    Node* innerContent = nullptr;

    explicit NestedLists(bool innerVertical = false, bool withOuter = true) {
        Node& canvas = scene.Root().AddUiChild("Canvas");
        Node& outerNode = canvas.AddChild("Outer");
        if (withOuter)
            outer = &outerNode.AddComponent<OuterScroll>();
        Node& level3 = outerNode.AddChild("Content");
        Node& level2 = level3.AddChild("Row");
        Node& level1 = level2.AddChild("Holder");
        Node& innerNode = level1.AddChild("Inner");
        innerNode.rect = RectTransform::At({0, 0}, {0, 0}, {400, 200});
        inner = &innerNode.AddComponent<TestScroll>();
        innerContent = &innerNode.AddChild("InnerContent");
        innerContent->rect = RectTransform::At({0, 0}, {0, 0}, {1200, 200});
        inner->content = innerContent;
        inner->horizontal = true;
        inner->vertical = innerVertical;
        scene.Start();
    }
    void Drag(Vector2 delta) {
        const PointerEventData e{{100, 100}, {100, 100}, delta};
        inner->OnInitializePotentialDrag(e);
        inner->OnBeginDrag(e);
        inner->OnDrag(e);
        inner->OnEndDrag(e);
    }
};

// Potion colours named on the recipe book's parchment: the dark ones stay as they are, the pale
// ones keep their hue and darken until they read.
TEST(ReadableInk, DarkensOnlyWhatDoesNotReadAndKeepsTheHue) {
    const Color paper = *Color::FromHex("#fbf0d2");
    struct Case {
        const char* ink;
        bool kept;
    };
    for (const Case& c : {Case{"#2a1a10", true}, Case{"#1f4d2b", true}, Case{"#c9b6f0", false},
                          Case{"#9fe3ff", false}, Case{"#ffffff", false}, Case{"#f2d64b", false}}) {
        const Color ink = *Color::FromHex(c.ink);
        const Color out = ReadableInk::On(ink, paper);
        EXPECT_GE(ReadableInk::Contrast(out, paper), ReadableInk::kBodyContrast) << c.ink;
        EXPECT_EQ(out == ink, c.kept) << c.ink;
        if (!c.kept) {
            // Only just dark enough: a step lighter would not read.
            const Color lighter{out.r * 1.05f, out.g * 1.05f, out.b * 1.05f, out.a};
            EXPECT_LT(ReadableInk::Contrast(lighter, paper), ReadableInk::kBodyContrast) << c.ink;
            if (ink.r > 0.0f && ink.g > 0.0f) {
                EXPECT_NEAR(out.r / out.g, ink.r / ink.g, 1e-3) << c.ink;
            }
        }
        EXPECT_EQ(out.a, ink.a);
    }
}

TEST(TestScroll, FindsTheViewFourLevelsUpAndLogsItsName) {
    NestedLists lists;
    EXPECT_EQ(lists.inner->parentScrollRect, lists.outer);
    EXPECT_EQ(lists.platform.log.Lines(), (std::vector<std::string>{"Outer"}));
    NestedLists lone(false, false);
    EXPECT_EQ(lone.inner->parentScrollRect, nullptr);
    EXPECT_TRUE(lone.platform.log.Lines().empty());
    lone.Drag({0, -80});  // routed to nobody: dropped without harm
    EXPECT_EQ(lone.innerContent->rect.anchoredPosition.x, 0.0f);
}

TEST(TestScroll, RoutesDragsAlongTheAxisItCannotScroll) {
    struct Case {
        Vector2 delta;
        bool innerVertical;
        std::vector<std::string> outerCalls;
        float innerMovedX;
    };
    const std::vector<Case> cases = {
        // Mainly vertical on a horizontal list: the outer list scrolls.
        {{10, -80}, false, {"init", "begin", "drag", "end"}, 0.0f},
        // Mainly horizontal: the inner list scrolls; the outer one still saw the potential drag.
        {{-80, 10}, false, {"init"}, -80.0f},
        // Equal movement stays with the inner list.
        {{-50, 50}, false, {"init"}, -50.0f},
        // A list that scrolls both ways never hands a drag on.
        {{5, -90}, true, {"init"}, 0.0f},  // moved right, held at its start
    };
    for (const Case& c : cases) {
        NestedLists lists(c.innerVertical);
        lists.Drag(c.delta);
        EXPECT_EQ(lists.outer->calls, c.outerCalls) << c.delta.x << "," << c.delta.y;
        EXPECT_FLOAT_EQ(lists.innerContent->rect.anchoredPosition.x, c.innerMovedX)
            << c.delta.x << "," << c.delta.y;
        EXPECT_FALSE(lists.inner->routeToParent);
    }
}

}  // namespace
}  // namespace cauldron
