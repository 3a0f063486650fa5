/*
 * Drives small scenes through waking, starting, updating, copying and destroying nodes, and checks
 * path lookup and UI rectangles. Probe components write their lifecycle calls into a log that the
 * fixture owns and that they reach through a global pointer. Tests compare whole logs, so a call
 * that is missing, extra or out of order fails. Frames last the fixture's default 1/60 second,
 * which the delayed destroy counts on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPlatform.h"
#include "platform/Button.h"
#include "platform/Node.h"

namespace cauldron {
namespace {

std::vector<std::string>* journal = nullptr;

// Writes its life into the journal.
struct Probe : ComponentOf<Probe> {
    std::string tag;
    Node* partner = nullptr;  // a node inside the same subtree, remapped on copy
    explicit Probe(std::string t = "") : tag(std::move(t)) {}
    void Awake() override { Note("awake "); }
    void Start() override { Note("start "); }
    void Update() override { Note("update "); }
    // Also called when the fixture's scene ends, after the journal is gone.
    void OnDestroy() override { Note("destroy "); }
    void Note(const char* what) {
        if (journal != nullptr)
            journal->push_back(what + tag);
    }
    // The map gives the copied node that answers to partner; the copy test below relies on it, as
    // a plainly copied pointer would still lead into the original subtree.
    void RemapReferences(const CloneMap& map) override { partner = map.Map(partner); }
};

using testing::SceneFixture;

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    SceneFixture f;
};

TEST_F(SceneTest, AllAwakePassesRunBeforeAnyStartInTheOrderTheSceneSets) {
    Node& root = f.scene->Root();
    root.AddChild("a").AddComponent<Probe>("a");
    auto& b = root.AddChild("b").AddComponent<Probe>("b");
    // A lower order goes first in waking, starting and updating alike, although b was added after
    // a.
    b.order = -1;  // the scene asks for b first
    Node& hidden = root.AddChild("hidden");
    hidden.AddComponent<Probe>("h");
    hidden.SetActive(false);
    f.scene->Start();
    EXPECT_EQ(log, (std::vector<std::string>{"awake b", "awake a", "start b", "start a"}));
    log.clear();
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update b", "update a"}));
    // A hidden node's components wake when it is first shown, and start before their update.
    log.clear();
    // Awake runs inside SetActive, without waiting for a frame; Start waits for the next frame and
    // there comes ahead of the updates of all three probes.
    hidden.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"awake h"}));
    log.clear();
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start h", "update b", "update a", "update h"}));
}

TEST_F(SceneTest, InstantiateCopiesTheSubtreeAtTheEndOfTheParentAndRemapsReferences) {
    Node& list = f.scene->Root().AddUiChild("List");
    Node& row = list.AddChild("Row");
    Node& label = row.AddChild("Label");
    auto& probe = row.AddComponent<Probe>("row");
    probe.partner = &label;
    row.AddComponent<Button>().AddListener([] {});
    f.scene->Start();
    log.clear();

    Node& copy = f.scene->Instantiate(row, list);
    EXPECT_EQ(copy.SiblingIndex(), 1u);
    EXPECT_EQ(copy.Name(), "Row");
    ASSERT_NE(copy.Find("Label"), nullptr);
    EXPECT_EQ(copy.GetComponent<Probe>()->partner, copy.Find("Label"));
    EXPECT_EQ(copy.GetComponent<Button>()->ListenerCount(),
              0u);  // listeners stay with the original
    // The scene is already running, so the copy wakes inside Instantiate; it has no start entry
    // because no frame has run since.
    EXPECT_EQ(log, (std::vector<std::string>{"awake row"}));
    // Both rows are called Row, so a name could not tell them apart and the path gives the sibling
    // index in brackets.
    EXPECT_EQ(copy.Path(), "List/[1]");
    EXPECT_EQ(row.Path(), "List/[0]");
    EXPECT_EQ(f.scene->Find("List/[1]/Label"), copy.Find("Label"));

    copy.SetAsFirstSibling();
    EXPECT_EQ(copy.SiblingIndex(), 0u);
    EXPECT_EQ(row.SiblingIndex(), 1u);
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameOrAfterADelay) {
    Node& a = f.scene->Root().AddChild("a");
    a.AddComponent<Probe>("a");
    Node& b = f.scene->Root().AddChild("b");
    b.AddComponent<Probe>("b");
    f.scene->Start();
    log.clear();
    f.scene->Destroy(a);
    f.scene->Destroy(b, 0.5);
    EXPECT_NE(f.scene->Find("a"), nullptr);  // still there until the frame ends
    f.Frames(1);
    EXPECT_EQ(f.scene->Find("a"), nullptr);
    // Node a still gets its update in the frame that destroys it; the destroy comes after all
    // updates.
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "destroy a"}));
    // With the frame above this makes 29 frames, 29/60 = 0.483 s, short of the 0.5 s delay; the
    // next one, the 30th, reaches it.
    f.Frames(28);
    EXPECT_NE(f.scene->Find("b"), nullptr);
    f.Frames(1);
    EXPECT_EQ(f.scene->Find("b"), nullptr);
    EXPECT_EQ(log.back(), "destroy b");
}

TEST_F(SceneTest, FindResolvesNamesAndIndexesAndRejectsTheRest) {
    Node& canvas = f.scene->Root().AddUiChild("Canvas");
    Node& shop = canvas.AddChild("Shop");
    shop.AddChild("Close");
    shop.AddChild("");
    EXPECT_EQ(f.scene->Find("Canvas/Shop/Close"), shop.Child(0));
    EXPECT_EQ(f.scene->Find("Canvas/Shop/[1]"), shop.Child(1));
    EXPECT_EQ(shop.Child(1)->Path(), "Canvas/Shop/[1]");
    // In turn: a name that is not there, an index one past the two children, an index that is no
    // number, and an empty step between slashes.
    for (const char* bad : {"Canvas/Nope", "Canvas/Shop/[2]", "Canvas/Shop/[x]", "Canvas//Shop"}) {
        EXPECT_EQ(f.scene->Find(bad), nullptr) << bad;
    }
}

TEST_F(SceneTest, UiRectanglesFollowAnchorsPivotsAndParentScale) {
    Node& canvas = f.scene->Root().AddUiChild("Canvas");
    Node& panel = canvas.AddChild("Panel");
    panel.rect = RectTransform::At({0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 400.0f});
    Node& close = panel.AddChild("Close");
    close.rect = RectTransform::At({1.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    // At uses the anchor as the pivot too. On a canvas of 1080 by 1920 with y growing downward, x
    // = 540 - 300 = 240 and y = 1920 - 100 - 400 = 1420.
    EXPECT_EQ(panel.CanvasRect(), (Rect{240.0f, 1420.0f, 600.0f, 400.0f}));
    EXPECT_EQ(close.CanvasRect(), (Rect{740.0f, 1420.0f, 100.0f, 100.0f}));
    // Scaling the panel about its pivot (bottom centre) scales its children with it.
    panel.rect.localScale = {0.5f, 0.5f};
    // The pivot stays at (540, 1820): x = 540 - 150 = 390 and y = 1820 - 200 = 1620. The close
    // button keeps to the right edge at half size, 390 + 300 - 50 = 640.
    EXPECT_EQ(panel.CanvasRect(), (Rect{390.0f, 1620.0f, 300.0f, 200.0f}));
    EXPECT_EQ(close.CanvasRect(), (Rect{640.0f, 1620.0f, 50.0f, 50.0f}));
}

}  // namespace
}  // namespace cauldron
