/*
 * Checks what Scene::Instantiate does with the two kinds of field a component can have: a plain
 * pointer is carried over to the copy, while a RunState field arrives empty. The source component
 * is looked at again afterwards, since copying must leave its own run state in place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestPlatform.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/RunState.h"

namespace cauldron::testing {
namespace {

// A panel in miniature: one field the scene wires, and the rows and the template it keeps
// while it runs.
struct Panel : ComponentOf<Panel> {
    Node* content = nullptr;
    RunState<Node*> itemTemplate;
    RunState<std::vector<Node*>> rows;
};

TEST(RunState, ACopiedComponentKeepsItsWiringAndStartsItsRunStateAfresh) {
    SceneFixture f;
    Node& holder = f.scene->Root().AddChild("Holder");
    Node& content = holder.AddChild("Content");
    auto& panel = holder.AddComponent<Panel>();
    panel.content = &content;
    panel.itemTemplate = &content;
    panel.rows.push_back(&content);
    panel.rows.push_back(&holder);

    Node& copy = f.scene->Instantiate(holder, f.scene->Root());
    const Panel& copied = *copy.GetComponent<Panel>();
    EXPECT_EQ(copied.content, &content) << "wiring outside the copied subtree is kept";
    EXPECT_EQ(copied.itemTemplate, nullptr);
    EXPECT_TRUE(copied.rows.empty());

    EXPECT_EQ(panel.itemTemplate->Name(), "Content");
    EXPECT_EQ(panel.rows.size(), 2u);
    panel.itemTemplate = nullptr;
    // RunState<Node*> stands in for the bare pointer here: it is assigned, compared with nullptr,
    // followed with -> and tested as a bool.
    EXPECT_FALSE(panel.itemTemplate);
}

}  // namespace
}  // namespace cauldron::testing
