#include <gtest/gtest.h>

#include "TestPlatform.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputRouter.h"
#include "platform/Node.h"
#include "platform/SpriteRenderer.h"
#include "platform/TapTargets.h"

namespace cauldron::testing {
namespace {

// A row under a panel whose Buy closes it, a counter button beside them, and a tappable
// sprite in the world below the panel.
struct Workbench : SceneFixture {
    InputRouter router;
    Letterbox fit = Letterbox::Fit(scene->canvasSize, scene->canvasSize);
    Node* panel = nullptr;
    Node* sprite = nullptr;
    int rowClicks = 0;
    int buys = 0;
    int counts = 0;
    int spriteTaps = 0;
    const Vector2 kBuyAt{540.0f, 900.0f};
    const Vector2 kCounterAt{540.0f, 1700.0f};
    const Vector2 kSpriteAt{200.0f, 400.0f};

    Workbench() {
        Node& canvas = scene->Root().AddUiChild("Canvas");
        canvas.rect = RectTransform::Stretch();
        Node& row = canvas.AddChild("Row");
        row.rect = RectTransform::At({0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 200.0f});
        row.AddComponent<Button>().AddListener([this] { ++rowClicks; });
        Node& counter = canvas.AddChild("Counter");
        counter.rect = RectTransform::At({0.5f, 1.0f}, {0.0f, -120.0f}, {300.0f, 200.0f});
        counter.AddComponent<Button>().AddListener([this] { ++counts; });
        panel = &canvas.AddChild("Panel");
        panel->rect = RectTransform::At({0.5f, 0.0f}, {0.0f, 100.0f}, {1000.0f, 1200.0f});
        panel->AddComponent<Image>().raycastTarget = true;
        Node& buy = panel->AddChild("Buy");
        buy.rect = RectTransform::At({0.5f, 1.0f}, {0.0f, -340.0f}, {400.0f, 160.0f});
        buy.AddComponent<Button>().AddListener([this] {
            ++buys;
            panel->SetActive(false);
        });
        sprite = &scene->Root().AddChild("Bubble");
        sprite->SetWorldPosition(scene->CanvasToWorld(kSpriteAt));
        auto& s = sprite->AddComponent<SpriteRenderer>();
        s.tapRadius = 0.5f;
        s.onTap.Subscribe(this, nullptr, [this] { ++spriteTaps; });
        panel->SetActive(false);
        scene->Start();
        Frames(1);
    }
    void Send(InputEvent::Kind kind, Vector2 at) {
        InputEvent e;
        e.kind = kind;
        e.position = at;
        router.Handle(*scene, e, fit);
    }
    // Down and up at one point, then a frame: a quick tap.
    void Tap(Vector2 at) {
        Send(InputEvent::Kind::PointerDown, at);
        Send(InputEvent::Kind::PointerUp, at);
        Frames(1);
    }
    void Settle() { Frames(static_cast<int>(TapTargets::kSettle * 60.0) + 1); }
};

TEST(OneTap, ABurstOnAButtonThatClosesItsPanelActsOnceAndNeverOnTheRowUnderIt) {
    Workbench w;
    w.panel->SetActive(true);
    w.Settle();
    for (int i = 0; i < 3; ++i)
        w.Tap(w.kBuyAt);
    EXPECT_EQ(w.buys, 1);
    EXPECT_EQ(w.rowClicks, 0);
    // Once the player has seen the panel go, the row takes the finger.
    w.Settle();
    w.Tap(w.kBuyAt);
    EXPECT_EQ(w.rowClicks, 1);
}

TEST(OneTap, NothingUnderAPanelThatOpensWhileTheFingerIsDownTakesItsRelease) {
    Workbench w;
    // On the row, and on the world's sprite: the panel opens on its own before the release.
    for (const Vector2 at : {w.kBuyAt, w.kSpriteAt}) {
        w.Send(InputEvent::Kind::PointerDown, at);
        w.panel->SetActive(true);
        w.Send(InputEvent::Kind::PointerUp, at);
        w.Frames(1);
        w.panel->SetActive(false);
        w.Settle();
    }
    EXPECT_EQ(w.rowClicks, 0);
    EXPECT_EQ(w.spriteTaps, 0);
    EXPECT_EQ(w.buys, 0);
    // Nor does a tap that came down just after it opened.
    w.panel->SetActive(true);
    w.Tap(w.kBuyAt);
    EXPECT_EQ(w.buys, 0);
    w.Settle();
    w.Tap(w.kBuyAt);
    EXPECT_EQ(w.buys, 1);
}

TEST(OneTap, WhatDidNotChangeKeepsTakingQuickTaps) {
    Workbench w;
    w.panel->SetActive(true);
    w.Settle();
    // The panel closing elsewhere on the screen leaves the counter and a sprite beside it
    // alone: bubbles are popped as fast as a finger goes.
    const Vector2 beside{150.0f, 1800.0f};
    w.sprite->SetWorldPosition(w.scene->CanvasToWorld(beside));
    w.Tap(w.kBuyAt);
    for (int i = 0; i < 3; ++i) {
        w.Tap(w.kCounterAt);
        w.Tap(beside);
    }
    EXPECT_EQ(w.counts, 3);
    EXPECT_EQ(w.spriteTaps, 3);
}

}  // namespace
}  // namespace cauldron::testing
