#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Node.h"
#include "platform/RoutineScheduler.h"
#include "platform/TapTargets.h"
#include "platform/Vector.h"

namespace cauldron {

class Platform;

// The running scene: the node tree, the order in which components start and update, the
// routines, and the nodes waiting to be destroyed at the end of the frame.
//
// The root node is nameless; paths start at its children ("Canvas/Shop/Close"). World
// positions are in world units with y up, and the camera shows `worldHeight` units from bottom
// to top, centred on the origin; the user interface is laid out on a reference canvas of
// `canvasSize` pixels with y down. The renderer fits that canvas into the window.
class Scene {
  public:
    explicit Scene(Platform& platform);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& Root() { return *root_; }
    const Node& Root() const { return *root_; }
    Platform& GetPlatform() const { return platform_; }
    RoutineScheduler& Routines() { return routines_; }

    // Runs the two start-up passes: Awake (and OnEnable) of every component on an active node,
    // in order, then Start of each of them.
    void Start();
    bool IsStarted() const { return started_; }

    // One frame: the clock moves on by `realSeconds`, new components start, every active
    // component updates, due routines resume, and destroyed nodes go away.
    void Frame(double realSeconds);

    // A deep copy of `original` (its components included) as the last child of `parent`.
    Node& Instantiate(const Node& original, Node& parent);
    // A deep copy of a world node placed at `worldPoint` under the root.
    Node& Instantiate(const Node& original, Vector3 worldPoint);
    // Destroys the node (and its subtree) at the end of the frame, or `delay` seconds of game
    // time later.
    void Destroy(Node& node, double delay = 0.0);
    // Destroys what is due now; the frame does this itself.
    void FlushDestroyed();
    // True when the node, or a node above it, goes at the end of this frame: it still exists
    // but nothing after this frame will find it.
    bool IsQueuedForDestruction(const Node& node) const;

    // The node at a path from the root, or null.
    Node* Find(std::string_view path) const { return root_->Find(path); }

    // The one component of a kind in the scene (on an active node unless `includeInactive`).
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c->IsDestroyed())
                continue;
            if (!includeInactive && !c->GetNode().ActiveInHierarchy())
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }

    // World and canvas coordinates.
    Vector2 canvasSize{1080.0f, 1920.0f};
    float worldHeight = 10.0f;
    float PixelsPerUnit() const { return canvasSize.y / worldHeight; }
    Vector2 WorldToCanvas(Vector3 world) const;
    Vector3 CanvasToWorld(Vector2 canvas) const;

    // Where the interface changed under a finger lately (panels shown, hidden or destroyed).
    const TapTargets& Taps() const { return taps_; }

    // Node bookkeeping, called by Node.
    void OnAttached(Component& component);
    void OnActivated(Node& node);
    void OnDeactivated(Node& node);

  private:
    struct PendingDestroy {
        Node* node;
        double at;
    };

    void Register(Component& component);
    void Awaken(Node& node);
    void DestroyNow(Node& node);
    void ForgetComponents(Node& node);
    void SortIfNeeded();
    void NoteTapArea(const Node& node);

    Platform& platform_;
    RoutineScheduler routines_;
    std::unique_ptr<Node> root_;
    std::vector<Component*> components_;
    std::vector<PendingDestroy> pendingDestroy_;
    TapTargets taps_;
    long nextSequence_ = 0;
    bool started_ = false;
    bool unsorted_ = false;
};

}  // namespace cauldron
