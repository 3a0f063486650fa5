#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Vector.h"

namespace cauldron {

class Achivements_UI;
class Animator;
class AudioManager;
class Node;
class SpriteRenderer;
class UI_Inventory;
struct Item;

// The alchemist: when an ingredient is sent to the cauldron he shows it in his hand and throws
// it, and while he throws the ingredient panel waits. His clips call the hooks below at their
// key frames (sounds, the end of the throw, the reading pose that opens the achievements book).
//
// The throw always ends: at the throw clip's end key, or, when the clip is cut short (another
// clip taking over, the controller stopped, the scene going away), as soon as that is seen, so
// the panel is never left blocked.
class AlchemistAnim : public ComponentOf<AlchemistAnim> {
  public:
    AlchemistAnim() = default;
    // A copy is subscribed to nothing.
    AlchemistAnim(const AlchemistAnim& other);
    ~AlchemistAnim() override;

    // True from the start of a throw until it ends; the ingredient panel reads it.
    static bool isAnimatingThrow;

    AudioManager* audioManager = nullptr;
    UI_Inventory* itemInventory = nullptr;
    Achivements_UI* achivements = nullptr;
    // The ingredient in the alchemist's hand; carries a sprite.
    Node* itemToThrow = nullptr;
    SpriteRenderer* rendererItem = nullptr;
    // The alchemist's own controller, with the trigger "ItemToBoil".
    Animator* animator = nullptr;
    // The clip that "ItemToBoil" starts: once the controller is elsewhere the throw is over.
    std::string throwClip = "Throw";
    // The tossed ingredient's flight, from where `itemToThrow` stands (his hand) to `flightEnd`
    // (the cauldron's water, from the alchemist), over the first `flightTime` seconds of the
    // throw, rising `arcHeight` above the straight line at its middle.
    Vector3 flightEnd;
    float flightTime = 0.4f;
    float arcHeight = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AnimateCharOnAddItem(Item& item);

    // Hooks of the alchemist's clips.
    void AnimationFinished();
    void Splash();
    void TurnPage();
    void TakeBook();
    void ReadAnim();

  private:
    void Play(const char* cue) const;
    void Unsubscribe();

    void Fly();

    bool subscribed_ = false;
    Vector3 hand_;
};

}  // namespace cauldron
