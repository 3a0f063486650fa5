#pragma once

#include <memory>

#include "platform/CloneMap.h"
#include "platform/Routine.h"

namespace cauldron {

class Node;
class Scene;
class Platform;

// The base of everything attached to a node. The scene calls Awake once when the node is
// first active (the first start-up pass), Start before the first Update (the second pass) and
// Update every frame while the node is active and the component enabled. Components run in the
// order of `order`, then in the order they were added; the scene sets `order` where it matters.
class Component {
  public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled), order(other.order) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A copy of this component for a copied node (see Scene::Instantiate).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on a copy once its whole subtree is copied, to point its references into the copy.
    virtual void RemapReferences(const CloneMap&) {}

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;
    Platform& GetPlatform() const;

    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();

    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsActiveAndEnabled() const;

    bool enabled = true;
    int order = 0;

  private:
    friend class Scene;
    friend class Node;
    Node* node_ = nullptr;
    bool awake_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
    long sequence_ = 0;
};

// Gives a component its Clone by copy construction.
template <typename T>
class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace cauldron
