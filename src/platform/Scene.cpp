/*
 * Keeps a flat list of components in step with the node tree and drives both through start-up,
 * frames, copying and destruction. Components enter the list through Register, get Awake once
 * their node is active in a started scene, then Start before their first Update. Destroy only
 * queues a node; FlushDestroyed frees it near the end of Frame, after updates and routines. Frame
 * and Start call into components from a snapshot of the list, because those calls can add to the
 * list while it is being walked.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/Platform.h"

namespace cauldron {

namespace {

// Every component of a subtree in tree order (a node's own before its children's).
// With `activeOnly`, children that are hidden themselves are left out; the node itself is
// always taken, since it is the one being shown or hidden.
void Collect(Node& node, std::vector<Component*>& out, bool activeOnly, bool top = true) {
    if (activeOnly && !top && !node.ActiveSelf())
        return;
    for (const auto& c : node.Components()) {
        if (!c->IsDestroyed())
            out.push_back(c.get());
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Collect(*node.Child(i), out, activeOnly, false);
    }
}

}  // namespace

Scene::Scene(Platform& platform)
    : platform_(platform),
      routines_(platform.clock),
      root_(std::make_unique<Node>(*this, "", false)) {}

Scene::~Scene() {
    // Routines go first: their frames may refer to components.
    for (Component* c : components_)
        routines_.StopAll(c);
    // Components that registered themselves somewhere (a class-wide instance) let go of it.
    const std::vector<Component*> all = components_;
    for (Component* c : all) {
        // OnDestroy pairs with Awake, so a component that never woke gets no call.
        if (c->awake_ && !c->destroyed_)
            c->OnDestroy();
        c->destroyed_ = true;
    }
    // The list holds raw pointers to components owned by the nodes, so it is emptied before the
    // tree is freed.
    components_.clear();
    root_.reset();
}

void Scene::OnAttached(Component& component) {
    Register(component);
    // Before start-up, or on a hidden node, the component is only registered; Start or OnActivated
    // wakes it later. awake_ is set ahead of the call so that an activation from inside Awake does
    // not wake it twice.
    if (started_ && component.GetNode().ActiveInHierarchy()) {
        component.awake_ = true;
        component.Awake();
        if (component.enabled && !component.IsDestroyed())
            component.OnEnable();
    }
}

void Scene::Register(Component& component) {
    if (component.registered_)
        return;
    component.registered_ = true;
    // The registration number settles ties between equal `order` values. Sorting is put off until
    // SortIfNeeded, so a burst of new components costs one sort.
    component.sequence_ = nextSequence_++;
    components_.push_back(&component);
    unsorted_ = true;
}

void Scene::SortIfNeeded() {
    if (!unsorted_)
        return;
    // Lower `order` runs first: components registered as 5, 0, 0 run second, third, first.
    std::stable_sort(components_.begin(), components_.end(), [](Component* a, Component* b) {
        if (a->order != b->order)
            return a->order < b->order;
        return a->sequence_ < b->sequence_;
    });
    unsorted_ = false;
}

void Scene::Start() {
    if (started_)
        return;
    // Set before the passes, so that nodes shown and components attached from inside an Awake are
    // woken by their own hooks; the awake_ test below then skips them.
    started_ = true;
    SortIfNeeded();
    const std::vector<Component*> all = components_;
    for (Component* c : all) {
        if (c->IsDestroyed() || c->awake_ || !c->GetNode().ActiveInHierarchy())
            continue;
        c->awake_ = true;
        c->Awake();
        if (c->enabled && !c->IsDestroyed())
            c->OnEnable();
    }
    // A separate pass, so a Start can rely on the Awake of the others having run. A disabled
    // component keeps started_ false and gets its Start in the first frame that finds it active
    // and enabled.
    for (Component* c : all) {
        if (c->IsDestroyed() || c->started_ || !c->awake_ || !c->IsActiveAndEnabled())
            continue;
        c->started_ = true;
        c->Start();
    }
}

void Scene::NoteTapArea(const Node& node) {
    if (node.IsUi())
        taps_.Note(TapTargets::Area(node), platform_.clock.RealTime());
}

void Scene::OnActivated(Node& node) {
    if (!started_)
        return;
    NoteTapArea(node);
    std::vector<Component*> found;
    Collect(node, found, true);
    for (Component* c : found) {
        // Tested for each component, because an earlier hook may have hidden its node again. It
        // also keeps a node shown below a hidden parent asleep until that parent is shown.
        if (c->IsDestroyed() || !c->GetNode().ActiveInHierarchy())
            continue;
        if (!c->awake_) {
            c->awake_ = true;
            c->Awake();
        }
        if (c->enabled && !c->IsDestroyed())
            c->OnEnable();
    }
}

void Scene::OnDeactivated(Node& node) {
    if (!started_)
        return;
    NoteTapArea(node);
    std::vector<Component*> found;
    Collect(node, found, true);
    for (Component* c : found) {
        // A hidden object's routines end, as they do when it is destroyed.
        routines_.StopAll(c);
        if (c->awake_ && c->enabled)
            c->OnDisable();
    }
}

void Scene::Frame(double realSeconds) {
    if (!started_)
        Start();
    platform_.clock.Advance(realSeconds);
    SortIfNeeded();
    // Taken after sorting and used by both loops: a component added during this frame waits for
    // the next one to get its Start and Update.
    const std::vector<Component*> all = components_;
    for (Component* c : all) {
        if (c->started_ || !c->awake_ || !c->IsActiveAndEnabled())
            continue;
        c->started_ = true;
        c->Start();
    }
    for (Component* c : all) {
        if (!c->started_ || !c->IsActiveAndEnabled())
            continue;
        c->Update();
    }
    // Routines resume after the updates, and destruction follows both, so a node destroyed in an
    // Update stays valid for the rest of that work.
    routines_.Tick();
    FlushDestroyed();
    platform_.keyboard.EndFrame();
}

namespace {

// A copy of one node without its children or components.
std::unique_ptr<Node> CopyNode(Scene& scene, const Node& original, bool ui, CloneMap& map) {
    auto copy = std::make_unique<Node>(scene, original.Name(), ui);
    copy->transform = original.transform;
    copy->rect = original.rect;
    // Set while the copy has no components or children, so there is nothing for an activation to
    // wake.
    copy->SetActive(original.ActiveSelf());
    map.Add(&original, copy.get());
    return copy;
}

}  // namespace

// Works in passes: nodes, component clones, references, registration, waking. References can only
// be remapped once the map holds the whole subtree, since a component may point at one that is
// cloned after it.
Node& Scene::Instantiate(const Node& original, Node& parent) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> copies;
    // Build the node tree first, then the components, so that Awake sees the whole copy.
    std::function<void(const Node&, Node&)> copyChildren = [&](const Node& from, Node& to) {
        for (std::size_t i = 0; i < from.ChildCount(); ++i) {
            const Node& child = *from.Child(i);
            if (child.IsDestroyed())
                continue;
            Node& made = to.Adopt(CopyNode(*this, child, child.IsUi(), map));
            copyChildren(child, made);
        }
    };
    // The top copy becomes an interface node if either the original or its new parent is one;
    // nodes below keep their own kind.
    auto top = CopyNode(*this, original, original.IsUi() || parent.IsUi(), map);
    Node& made = parent.Adopt(std::move(top));
    copyChildren(original, made);

    std::function<void(const Node&)> copyComponents = [&](const Node& from) {
        Node* to = map.Map(const_cast<Node*>(&from));
        for (const auto& c : from.Components()) {
            if (c->IsDestroyed())
                continue;
            auto clone = c->Clone();
            clone->node_ = to;
            map.Add(c.get(), clone.get());
            copies.emplace_back(c.get(), clone.get());
            // Stored in the node directly, not by way of OnAttached, which would wake the clone
            // while its references still point into the original.
            to->components_.push_back(std::move(clone));
        }
        for (std::size_t i = 0; i < from.ChildCount(); ++i) {
            if (!from.Child(i)->IsDestroyed())
                copyComponents(*from.Child(i));
        }
    };
    copyComponents(original);
    for (auto& [from, to] : copies)
        to->RemapReferences(map);
    for (auto& [from, to] : copies)
        Register(*to);
    if (started_) {
        // Copies wake in tree order here, not by `order`. Their Start comes from Frame.
        for (auto& [from, to] : copies) {
            if (to->IsDestroyed() || !to->GetNode().ActiveInHierarchy())
                continue;
            to->awake_ = true;
            to->Awake();
            if (to->enabled && !to->IsDestroyed())
                to->OnEnable();
        }
    }
    return made;
}

Node& Scene::Instantiate(const Node& original, Vector3 worldPoint) {
    Node& made = Instantiate(original, *root_);
    made.transform.localPosition = worldPoint;
    made.transform.rotation = 0.0f;
    return made;
}

void Scene::Destroy(Node& node, double delay) {
    if (&node == root_.get())
        return;
    pendingDestroy_.push_back({&node, platform_.clock.Time() + std::max(0.0, delay)});
}

void Scene::FlushDestroyed() {
    // Destroying may destroy more (a component's OnDestroy); go on until nothing is due.
    for (int rounds = 0; rounds < 64; ++rounds) {
        // The round limit ends a chain in which each OnDestroy queues another node; what is left
        // stays queued for the next flush.
        const double now = platform_.clock.Time();
        std::vector<Node*> due;
        std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
            // The small tolerance lets a node due exactly now pass despite rounding;
            // IsQueuedForDestruction uses the same one.
            if (p.at > now + 1e-9)
                return false;
            due.push_back(p.node);
            return true;
        });
        if (due.empty())
            return;
        // A node may be due twice, or sit below another due node: destroy each once.
        std::vector<Node*> tops;
        // With a panel and its button both due, only the panel is kept: destroying it frees the
        // button, whose pointer would then dangle. This is settled before anything is freed.
        for (Node* n : due) {
            bool below = false;
            for (Node* other : due) {
                if (other == n)
                    continue;
                for (const Node* a = n->Parent(); a != nullptr; a = a->Parent()) {
                    if (a == other)
                        below = true;
                }
            }
            if (!below && std::find(tops.begin(), tops.end(), n) == tops.end())
                tops.push_back(n);
        }
        for (Node* n : tops)
            DestroyNow(*n);
    }
}

bool Scene::IsQueuedForDestruction(const Node& node) const {
    const double now = platform_.clock.Time();
    for (const PendingDestroy& p : pendingDestroy_) {
        if (p.at > now + 1e-9)
            continue;
        for (const Node* a = &node; a != nullptr; a = a->Parent()) {
            if (a == p.node)
                return true;
        }
    }
    return false;
}

void Scene::DestroyNow(Node& node) {
    std::vector<Component*> found;
    // Hidden children are included, since they need OnDestroy and removal from the list too.
    Collect(node, found, false);
    const bool wasActive = node.ActiveInHierarchy();
    if (started_ && wasActive)
        NoteTapArea(node);
    for (Component* c : found) {
        routines_.StopAll(c);
        // Components that are hidden or disabled at this point get no OnDisable.
        if (wasActive && c->awake_ && c->enabled && c->GetNode().ActiveInHierarchy()) {
            c->OnDisable();
        }
    }
    for (Component* c : found) {
        if (c->awake_)
            c->OnDestroy();
        c->destroyed_ = true;
        // Stopped a second time, because OnDisable or OnDestroy may have started a routine.
        routines_.StopAll(c);
    }
    std::erase_if(components_, [&](Component* c) {
        return std::find(found.begin(), found.end(), c) != found.end();
    });
    // Anything still waiting to be destroyed below this node goes with it.
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
        for (const Node* a = p.node; a != nullptr; a = a->Parent()) {
            if (a == &node)
                return true;
        }
        return false;
    });
    node.destroyed_ = true;
    if (node.Parent() != nullptr)
        node.Detach();  // the unique_ptr returned here frees it
}

Vector2 Scene::WorldToCanvas(Vector3 world) const {
    // At the default sizes a unit is 1920 / 10 = 192 pixels, so world (1, 2) lands at (540 + 192,
    // 960 - 384) = (732, 576).
    const float ppu = PixelsPerUnit();
    return {canvasSize.x * 0.5f + world.x * ppu, canvasSize.y * 0.5f - world.y * ppu};
}

Vector3 Scene::CanvasToWorld(Vector2 canvas) const {
    // The inverse of WorldToCanvas, on the plane z = 0: (732, 576) gives (1, 2) again.
    const float ppu = PixelsPerUnit();
    return {(canvas.x - canvasSize.x * 0.5f) / ppu, (canvasSize.y * 0.5f - canvas.y) / ppu, 0.0f};
}

}  // namespace cauldron
