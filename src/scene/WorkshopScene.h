#pragma once

namespace cauldron {

class Scene;
class Node;
class GameContent;

// Assembles the workshop: the world (backdrop, alchemist, cauldron with its fire and water)
// and the user-interface canvas, and wires the game's components to one another in the order
// their start-up needs.
class WorkshopScene {
public:
    // The nodes other code reaches by name.
    struct Refs {
        Node* world = nullptr;
        Node* canvas = nullptr;
        Node* cauldron = nullptr;
        Node* alchemist = nullptr;
    };

    static Refs Build(Scene& scene, const GameContent& content);
};

}  // namespace cauldron
