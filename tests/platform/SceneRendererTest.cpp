#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPlatform.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/SceneRenderer.h"
#include "platform/ScrollView.h"

namespace cauldron::testing {
namespace {

// Keeps the texts it is asked to draw.
class TextRecorder : public Canvas {
  public:
    std::vector<std::string> texts;
    Vector2 PixelSize() const override { return {1080.0f, 1920.0f}; }
    void Begin(Color) override { texts.clear(); }
    void Draw(const PictureDraw&) override {}
    void Draw(const TextDraw& draw) override { texts.push_back(draw.text); }
    void Draw(const RectDraw&) override {}
    void End() override {}
    bool SavePng(const std::string&, std::string&) override { return false; }
};

// A long list draws only what can show inside its view, however many rows it holds; a row
// partly in view is drawn (and clipped by the canvas).
TEST(SceneRenderer, AScrollViewDrawsOnlyTheRowsInView) {
    SceneFixture f;
    Node& canvas = f.scene->Root().AddUiChild("Canvas");
    canvas.rect = RectTransform::Stretch();
    Node& view = canvas.AddChild("List");
    view.rect = RectTransform::At({0.0f, 0.0f}, {0.0f, 0.0f}, {500.0f, 300.0f});
    view.AddComponent<ScrollView>().content = &view;
    for (int i = 0; i < 10; ++i) {
        Node& row = view.AddChild("Row" + std::to_string(i));
        row.rect = RectTransform::At({0.0f, 0.0f}, {0.0f, 120.0f * static_cast<float>(i)},
                                     {500.0f, 100.0f});
        row.AddComponent<Label>().text = "row " + std::to_string(i);
    }
    TextRecorder recorder;
    SceneRenderer renderer;
    renderer.Render(*f.scene, recorder);
    EXPECT_EQ(recorder.texts, (std::vector<std::string>{"row 0", "row 1", "row 2"}));
}

}  // namespace
}  // namespace cauldron::testing
