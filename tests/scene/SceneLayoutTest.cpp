/*
 * Checks how scene descriptions in JSON become a tree of nodes, and how faults in them are
 * reported. SceneFolder holds a valid set of documents in memory and writes them to a temporary
 * folder when Load is called, so a test can alter one value first. One test builds the valid
 * layout and compares places, components and template merging; another runs a table of single
 * changes and checks the error each one raises. The last test needs no files: it builds a tiny
 * scene by hand and checks the errors of node and component lookup.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "content/SceneLayoutReader.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/SpriteRenderer.h"
#include "scene/SceneBlueprint.h"
#include "scene/SceneLookup.h"

namespace cauldron {
namespace {

using nlohmann::json;

// A scene folder of two files (the root, and a part attached under it) beside an assets
// folder with one picture and one sound. Tests change a document before Write() to show one
// fault at a time.
class SceneFolder {
  public:
    // Puts the two asset files on disk at once but keeps the scene documents in memory; they reach
    // the disk only in Load.
    SceneFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cauldron_scene_XXXXXX").string();
        // mkdtemp overwrites the trailing X characters in place, which is why the pattern is a
        // mutable string; afterwards it holds the real folder's path.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "assets/sprites/ui");
        std::filesystem::create_directories(root_ / "assets/sounds");
        // The contents are mere stubs. What counts is that the files exist, because picture and
        // clip names are checked against these two folders.
        std::ofstream(root_ / "assets/sprites/ui/panel.svg") << "<svg/>";
        std::ofstream(root_ / "assets/sounds/Boil.wav") << "RIFF";
        // The order matters: part.json attaches its nodes under Canvas, which root.json has to
        // make first.
        index = {{"files", {"root.json", "part.json"}}};
        // An empty parent attaches to the scene's root. World and Pot are plain world nodes, while
        // Canvas starts the user-interface part of the tree, which decides the fields a node below
        // it may have.
        rootFile = json::parse(R"({"templates": {"Framed": {
            "anchor": [0.5, 0.5], "size": [50, 50],
            "components": [{"type": "Image", "picture": "ui/panel.svg", "slice": 64},
                           {"type": "Button"}],
            "children": [{"name": "Caption", "stretch": [1, 2, 3, 4],
                          "components": [{"type": "Label", "text": "", "bold": true}]}]}},
            "attach": [{"parent": "", "nodes": [
            {"name": "World", "children": [
                {"name": "Pot", "position": [1, 2, 0], "components": [
                    {"type": "SpriteRenderer", "picture": "ui/panel.svg", "size": [2, 3]},
                    {"type": "AudioSource", "clip": "Boil.wav", "volume": 0.5, "loop": true}]}]},
            {"name": "Canvas", "canvas": true}]}]})");
        // Panel's children stand in the order Title, List, Framed, Press. The fault table reaches
        // them by index 0 to 3, so moving or inserting a child here changes what those cases
        // alter.
        part = json::parse(R"({"attach": [{"parent": "Canvas", "nodes": [
            {"name": "Panel", "anchor": [1, 0], "position": [-10, 20], "size": [300, 200],
             "active": false, "components": [
                {"type": "Image", "picture": "ui/panel.svg?ff00ff=00ff00", "color": "#11223344",
                 "slice": 64, "raycastTarget": true}],
             "children": [
                {"name": "Title", "stretch": [10, 20, 30, 40], "components": [
                    {"type": "Label", "text": "", "fontSize": 56, "alignment": "Left",
                     "bold": true}]},
                {"name": "List", "components": [
                    {"type": "ScrollView", "horizontal": false, "vertical": true,
                     "content": "Content"}],
                 "children": [{"name": "Content", "children": [{"name": "Template"}]}]},
                {"name": "Framed", "use": "Framed", "position": [5, 6],
                 "components": [{"type": "Image", "slice": 40}],
                 "children": [{"name": "Caption", "components": [{"type": "Label", "text": "Hi"}]},
                              {"name": "Extra"}]},
                {"name": "Press", "components": [
                    {"type": "Animator",
                     "clips": [{"name": "Idle", "length": 1, "loop": true},
                               {"name": "Pressed", "length": 0.2, "next": "Idle"}],
                     "transitions": [{"to": "Pressed", "trigger": "Pressed"}]}]}]}]}]})");
    }
    ~SceneFolder() {
        // The overload taking an error code does not throw when removal fails, so cleaning up
        // cannot end the test run from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Public so that a test can edit them; a change made after Load has no effect until Load is
    // called again.
    json index, rootFile, part;

    SceneLayout Load() const {
        const std::filesystem::path folder = root_ / "data/scene";
        std::filesystem::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the text is fully
        // written before the reader opens the files. part.json is written even when the index does
        // not list it, which the last fault case relies on.
        std::ofstream(folder / "index.json") << index.dump();
        std::ofstream(folder / "root.json") << rootFile.dump();
        std::ofstream(folder / "part.json") << part.dump();
        return SceneLayoutReader::Load(folder, root_ / "assets");
    }
    std::string Shown(const std::string& file) const {
        // Forward slashes on every platform, in the form the error messages are expected to begin
        // with.
        return (root_ / "data/scene" / file).generic_string();
    }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

TEST(SceneLayout, BuildsTheDescribedTreeWithItsPlacesAndLook) {
    SceneFolder folder;
    const SceneLayout layout = folder.Load();
    Platform platform;
    Scene scene(platform);
    SceneBlueprint::Build(scene, layout);
    const SceneLookup nodes(scene.Root());

    const Node& pot = nodes.At("World/Pot");
    EXPECT_FALSE(pot.IsUi());
    EXPECT_EQ(pot.transform.localPosition.y, 2.0f);
    const auto& sprite = nodes.Get<SpriteRenderer>("World/Pot");
    EXPECT_EQ(sprite.picture.key, "ui/panel.svg");
    EXPECT_EQ(sprite.size.y, 3.0f);
    EXPECT_TRUE(nodes.Get<AudioSource>("World/Pot").loop);

    // "anchor" puts both anchors and the pivot on one point; "stretch" fills the parent inset.
    const Node& panel = nodes.At("Canvas/Panel");
    EXPECT_TRUE(panel.IsUi());
    EXPECT_FALSE(panel.ActiveSelf());
    // The expected place comes from the same helper that code would use, so the test ties "anchor"
    // to RectTransform::At rather than to numbers of its own.
    const RectTransform expected = RectTransform::At({1, 0}, {-10, 20}, {300, 200});
    EXPECT_EQ(panel.rect.pivot.x, expected.pivot.x);
    EXPECT_EQ(panel.rect.anchorMax.y, expected.anchorMax.y);
    EXPECT_EQ(panel.rect.anchoredPosition.x, -10.0f);
    EXPECT_EQ(panel.rect.sizeDelta.y, 200.0f);
    const Node& title = nodes.At("Canvas/Panel/Title");
    EXPECT_EQ(title.rect.sizeDelta.x, RectTransform::Stretch(10, 20, 30, 40).sizeDelta.x);
    // The second of the four stretch numbers ends up as the vertical position: 20 here, and 2 for
    // the template's Caption further down.
    EXPECT_EQ(title.rect.anchoredPosition.y, 20.0f);

    const auto& image = nodes.Get<Image>("Canvas/Panel");
    EXPECT_EQ(image.color, *Color::FromHex("#11223344"));
    EXPECT_TRUE(image.raycastTarget);
    const auto& label = nodes.Get<Label>("Canvas/Panel/Title");
    EXPECT_EQ(label.alignment, TextAlignment::Left);
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(label.fontSize, 56.0f);
    // Compares addresses: the name "Content" must have been resolved to the very node below List,
    // not to a copy or an equal one.
    EXPECT_EQ(nodes.Get<ScrollView>("Canvas/Panel/List").content,
              &nodes.At("Canvas/Panel/List/Content"));
    EXPECT_NE(nodes.Get<Animator>("Canvas/Panel/Press").Clone(), nullptr);

    // A node that uses a template keeps what it does not say: its place replaces the
    // template's whole place, its components overlay the template's of their type, its children
    // merge into the template's of their name.
    const Node& framed = nodes.At("Canvas/Panel/Framed");
    EXPECT_EQ(framed.rect.anchoredPosition.x, 5.0f);
    // The template's size of 50 by 50 is gone although the node gives only a position, so the size
    // is the default one.
    EXPECT_EQ(framed.rect.sizeDelta.x, RectTransform{}.sizeDelta.x);
    // The node's own Image gives only a slice, so 40 replaces the template's 64 while the picture
    // still comes from the template.
    EXPECT_EQ(nodes.Get<Image>("Canvas/Panel/Framed").slice, 40.0f);
    EXPECT_EQ(nodes.Get<Image>("Canvas/Panel/Framed").picture.key, "ui/panel.svg");
    // The call is the check: Get throws when the component is missing, and this Button is
    // described only in the template.
    nodes.Get<Button>("Canvas/Panel/Framed");
    const auto& caption = nodes.Get<Label>("Canvas/Panel/Framed/Caption");
    EXPECT_EQ(caption.text, "Hi");
    EXPECT_TRUE(caption.bold);
    // The node's Caption gives no place of its own, so the template's stretch stays in force.
    EXPECT_EQ(nodes.At("Canvas/Panel/Framed/Caption").rect.anchoredPosition.y, 2.0f);
    // Caption and Extra. A count of three would mean that Caption was added beside the template's
    // instead of merged into it.
    EXPECT_EQ(nodes.At("Canvas/Panel/Framed").ChildCount(), 2u);

    // Two builds from one layout share nothing: each scene gets its own copies.
    Scene other(platform);
    SceneBlueprint::Build(other, layout);
    // Both scenes are alive here, so different addresses do mean two separate images.
    EXPECT_NE(&SceneLookup(other.Root()).Get<Image>("Canvas/Panel"), &image);
}

// Each fault stops loading with one line naming the file, the node path and the field.
TEST(SceneLayout, EveryFaultNamesTheFileTheNodeAndTheField) {
    // A plain function pointer is enough because the lambdas capture nothing. The message is only
    // a part of the expected text; the file is checked separately as its beginning.
    struct Case {
        const char* what;
        void (*change)(SceneFolder&);
        const char* file;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"an unknown field",
         [](SceneFolder& f) { f.part["attach"][0]["nodes"][0]["colour"] = "#fff"; }, "part.json",
         R"(node "Canvas/Panel": field "colour": is not a field of this entry)"},
        {"a user-interface field on a world node",
         [](SceneFolder& f) {
             // World lies outside the Canvas, so a field that is valid on Panel is unknown here.
             f.rootFile["attach"][0]["nodes"][0]["anchor"] = {0, 0};
         },
         "root.json", R"(node "World": field "anchor": is not a field of this entry)"},
        {"a field of the wrong kind",
         [](SceneFolder& f) {
             f.part["attach"][0]["nodes"][0]["children"][0]["components"][0]["fontSize"] = "big";
         },
         "part.json",
         R"(node "Canvas/Panel/Title": Label: field "fontSize": expected a number of the game's range, got "big")"},
        {"a list of the wrong length",
         [](SceneFolder& f) { f.part["attach"][0]["nodes"][0]["size"] = {300}; }, "part.json",
         R"(node "Canvas/Panel": field "size": expected a list of 2 numbers, got [300])"},
        {"a picture that does not exist",
         [](SceneFolder& f) {
             f.part["attach"][0]["nodes"][0]["components"][0]["picture"] = "ui/panle.svg";
         },
         "part.json",
         R"(node "Canvas/Panel": Image: field "picture": "ui/panle.svg" is not a picture under assets/sprites)"},
        {"a sound that does not exist",
         [](SceneFolder& f) {
             // Pot's second component is the AudioSource; the first is its SpriteRenderer.
             f.rootFile["attach"][0]["nodes"][0]["children"][0]["components"][1]["clip"] = "B.wav";
         },
         "root.json",
         R"(node "World/Pot": AudioSource: field "clip": "B.wav" is not a sound under assets/sounds)"},
        {"a component the format does not know",
         [](SceneFolder& f) {
             // With no known type to name, the message falls back on the component's position,
             // counted from 1 although the JSON index is 0.
             f.part["attach"][0]["nodes"][0]["components"][0]["type"] = "UI_Shop";
         },
         "part.json",
         R"(node "Canvas/Panel": component #1: field "type": "UI_Shop" is not one of)"},
        {"two siblings of one name, across files",
         [](SceneFolder& f) {
             // root.json has already made World under the root, so the file that comes second gets
             // the blame.
             f.part["attach"][0]["parent"] = "";
             f.part["attach"][0]["nodes"][0]["name"] = "World";
         },
         "part.json", R"(node "World": a node of this name is already under the root)"},
        {"a parent path that does not exist",
         [](SceneFolder& f) { f.part["attach"][0]["parent"] = "Canvas/Menu"; }, "part.json",
         R"(attachment #1: field "parent": "Canvas/Menu" names no node made by an earlier file)"},
        {"a parent made only by a later file",
         [](SceneFolder& f) {
             // Both files are still listed and Canvas is still described, but a parent is looked
             // up only among nodes made so far, so the order alone is the fault.
             f.index["files"] = {"part.json", "root.json"};
         },
         "part.json", R"("Canvas" names no node made by an earlier file)"},
        {"a name that would break paths",
         [](SceneFolder& f) { f.part["attach"][0]["nodes"][0]["name"] = "Panel[2]"; }, "part.json",
         R"(field "name": "Panel[2]" cannot name a node)"},
        {"a scroll view's content that is not below it",
         [](SceneFolder& f) {
             // List's only child is called Content, so this name leads nowhere.
             f.part["attach"][0]["nodes"][0]["children"][1]["components"][0]["content"] = "Rows";
         },
         "part.json",
         R"(node "Canvas/Panel/List": ScrollView: field "content": "Rows" names no node below this one)"},
        {"a transition to a clip the animator lacks",
         [](SceneFolder& f) {
             // The animator has the clips Idle and Pressed; "Press" is the name of the node, not
             // of a clip.
             f.part["attach"][0]["nodes"][0]["children"][3]["components"][0]["transitions"][0]
                   ["to"] = "Press";
         },
         "part.json", R"(Animator: transition #1: field "to": "Press" names no clip)"},
        {"a picture list naming a picture that does not exist",
         [](SceneFolder& f) {
             // The nested braces make an object with one list of two pictures. The message's [1]
             // counts from 0 and so means the second one, unlike the "#1" of components and
             // transitions.
             f.part["pictures"] = {{"Badges", {"ui/panel.svg", "ui/badge.svg"}}};
         },
         "part.json",
         R"(pictures "Badges"[1]: "ui/badge.svg" is not a picture under assets/sprites)"},
        {"a template that does not exist",
         [](SceneFolder& f) { f.part["attach"][0]["nodes"][0]["children"][2]["use"] = "Frame"; },
         "part.json", R"(node "Canvas/Panel/Framed": field "use": "Frame" names no template)"},
        {"a fault in a template of another file",
         [](SceneFolder& f) {
             // The bad picture stands in root.json but comes to light where Framed is used, so the
             // message begins with part.json and names the template in brackets at its end.
             f.rootFile["templates"]["Framed"]["components"][0]["picture"] = "ui/nope.svg";
         },
         "part.json",
         R"(Image: field "picture": "ui/nope.svg" is not a picture under assets/sprites (node "Canvas/Panel/Framed" uses template "Framed" of )"},
        {"a template that nothing uses",
         [](SceneFolder& f) { f.rootFile["templates"]["Spare"] = json::object(); }, "root.json",
         R"(template "Spare": nothing uses it)"},
        {"a template that uses itself",
         [](SceneFolder& f) { f.rootFile["templates"]["Framed"]["use"] = "Framed"; }, "part.json",
         R"(template "Framed" uses itself)"},
        {"a file in the folder that the index leaves out",
         [](SceneFolder& f) { f.index["files"] = {"root.json"}; }, "index.json",
         R"(field "files": "part.json" is in the folder but not listed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps one change from leaking into the next.
        SceneFolder folder;
        c.change(folder);
        try {
            folder.Load();
            // Reached only when Load returns normally. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "loaded without a fault";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            // The colon after the path makes sure that the whole file name matched.
            EXPECT_TRUE(message.starts_with(folder.Shown(c.file) + ": ")) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(SceneLookup, AMissingNodeOrComponentNamesThePathAndTheType) {
    Platform platform;
    Scene scene(platform);
    // A bare node without components, so that the second lookup finds the node and fails on the
    // component alone.
    scene.Root().AddUiChild("Canvas").AddChild("Result");
    const SceneLookup nodes(scene.Root());
    try {
        // Misspelt on purpose: the error has to repeat the path as it was asked for, so that a
        // typing mistake can be spotted.
        nodes.At("Canvas/Reslt");
        ADD_FAILURE();
    } catch (const SceneWiringError& error) {
        EXPECT_NE(std::string(error.what()).find("no node \"Canvas/Reslt\""), std::string::npos);
    }
    try {
        nodes.Get<Label>("Canvas/Result");
        ADD_FAILURE();
    } catch (const SceneWiringError& error) {
        EXPECT_NE(std::string(error.what()).find("node \"Canvas/Result\" has no Label"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace cauldron
