#pragma once

namespace cauldron {

class AudioManager;
class BoilingIngridients;
class GameContent;
class Inventory;
class MiniGameWhenBoil;
class Node;
class PotioneInventory;
class ProgressOfMakingPotine;
class Scene;

// What the parts of the workshop built so far hand to the builders that come after them.
struct SceneContext {
    Scene* scene = nullptr;
    const GameContent* content = nullptr;
    Node* world = nullptr;
    Node* canvas = nullptr;
    Node* systems = nullptr;  // holds the scene-wide components (stores, registry)
    AudioManager* audioManager = nullptr;
    Inventory* inventory = nullptr;
    PotioneInventory* potioneInventory = nullptr;
    Node* cauldron = nullptr;
    Node* alchemist = nullptr;
    ProgressOfMakingPotine* brew = nullptr;
    BoilingIngridients* plates = nullptr;
    MiniGameWhenBoil* miniGame = nullptr;
};

}  // namespace cauldron
