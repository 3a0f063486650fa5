#pragma once

#include <cstddef>
#include <string_view>

namespace cauldron {

class Node;
struct SceneLayout;

// The scene's nodes that the game's components reach by their place among their parent's
// children rather than by name (the parts of a row copied from its template, the discovery
// window's slots), each named here with what the code expects to find at that place. The
// components keep reaching them by index; start-up checks that the data still holds, so a
// node moved or swapped in data/scene/ stops the game with one line instead of wiring a
// button to the wrong action.
class ChildOrder {
  public:
    struct Expected {
        // The parent's path from the root; a "*" step stands for each child at that level.
        std::string_view parent;
        std::size_t index;
        std::string_view name;
        // Who reaches it, for the message ("the shop").
        std::string_view reader;
    };

    // Every expectation of the game, in one table.
    static const Expected* begin();
    static const Expected* end();

    // Throws SceneWiringError naming the first expectation the built scene does not meet:
    // "data/scene/trade.json: Canvas/IngredientShop/Window/Panel/Detail/Buttons: child 0 is
    // "Cancel", the shop expects "Buy"".
    static void Check(const Node& root, const SceneLayout& layout);
};

}  // namespace cauldron
