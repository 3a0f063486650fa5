// The nodes the components reach by their place among their siblings are checked by name at
// start-up: a copy of the game's scene with two of them swapped or renamed does not start, and
// says in one line which file, which node and what it found there.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scene/ChildOrder.h"
#include "scene/SceneLookup.h"
#include "support/Harness.h"

namespace cauldron::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The node of `path` below the nodes a scene file attaches, or null.
json* NodeIn(json& file, const std::string& path) {
    // Nodes are attached in groups, each under a `parent` path, so the walk starts at parent plus
    // node name and follows `children` one name at a time. For Canvas/Brewing/Plates, a group
    // attached at Canvas would start the walk at Canvas/Brewing and take the step Plates.
    for (json& group : file["attach"]) {
        std::string parent = group["parent"].get<std::string>();
        for (json& node : group["nodes"]) {
            std::string at = parent.empty() ? "" : parent + "/";
            json* here = &node;
            std::string walked = at + node["name"].get<std::string>();
            // The added slash keeps a node from matching a sibling whose name merely begins the
            // same, such as Plate3 for Plate3_2.
            while (path.starts_with(walked + "/") || path == walked) {
                if (path == walked)
                    return here;
                const std::string next = path.substr(walked.size() + 1);
                const std::string step = next.substr(0, next.find('/'));
                json* found = nullptr;
                for (json& child : (*here)["children"]) {
                    if (child["name"] == step)
                        found = &child;
                }
                // Gives up on this node only; a later node or group may still hold the path.
                if (found == nullptr)
                    break;
                here = found;
                walked += "/" + step;
            }
        }
    }
    // The cases below use the result without a null test, so their paths have to exist in the
    // scene files.
    return nullptr;
}

TEST(ChildOrder, AMovedNodeStopsStartUpWithOneLine) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(json&)> alter;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the shop's Buy and Cancel swapped", "trade.json",
         [](json& f) {
             json& buttons =
                 (*NodeIn(f, "Canvas/IngredientShop/Window/Panel/Detail/Buttons"))["children"];
             // Swaps the whole nodes, names included, so "Cancel" becomes child 0.
             std::swap(buttons[0], buttons[1]);
         },
         "data/scene/trade.json: Canvas/IngredientShop/Window/Panel/Detail/Buttons: child 0 is "
         "\"Cancel\", the shop expects \"Buy\""},
        {"one plate's holder renamed", "brewing.json",
         [](json& f) { (*NodeIn(f, "Canvas/Brewing/Plates/Plate3_2/Holder"))["name"] = "Tray"; },
         "data/scene/brewing.json: Canvas/Brewing/Plates/Plate3_2: child 0 is \"Tray\", each "
         "plate expects \"Holder\""},
        {"the discovery window's last slot gone", "progression.json",
         [](json& f) {
             json& children = (*NodeIn(f, "Canvas/Discovery/Window"))["children"];
             for (std::size_t i = 0; i < children.size(); ++i) {
                 // Erasing moves the later children up by one, which is why the message finds
                 // "Name" at place 9, where Slot4 was.
                 if (children[i]["name"] == "Slot4")
                     children.erase(i);
             }
         },
         "data/scene/progression.json: Canvas/Discovery/Window: child 9 is \"Name\", the "
         "discovery window expects \"Slot4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = FreshTempFolder("child-order");
        const fs::path data = root / "data";
        // Each case copies the whole data folder, so the harness has all the content it loads and
        // the game's own files stay unchanged.
        fs::copy(fs::path(CAULDRON_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        const fs::path file = data / "scene" / c.file;
        json document = json::parse(std::ifstream(file));
        c.alter(document);
        // The temporary stream closes at the end of this statement, so the file is fully written
        // before the harness reads it.
        std::ofstream(file, std::ios::trunc) << document.dump(2);
        Harness::Options options;
        options.contentFolder = data;
        try {
            Harness h(options);
            ADD_FAILURE() << "started";
        } catch (const SceneWiringError& error) {
            std::string message = error.what();
            // The copy's own path stands where the game's data folder would.
            const std::size_t at = message.find("data/scene/");
            // If the marker is not found, the whole message is compared, so the failure shows it
            // in full.
            EXPECT_EQ(message.substr(at == std::string::npos ? 0 : at), c.message);
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace cauldron::testing
