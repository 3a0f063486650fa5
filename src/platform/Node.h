#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Rect.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace cauldron {

class Scene;

// A scene object: a name, a shown/hidden flag, ordered children, a place (a world transform
// for sprites, a rectangle for the user interface) and the components on it. Nodes are made
// and destroyed through their scene; a parent owns its children.
class Node {
  public:
    Node(Scene& scene, std::string name, bool ui);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Hierarchy.
    Node* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Makes a new child at the end. A child of a user-interface node is one too.
    Node& AddChild(std::string name);
    // Makes a new user-interface child (a canvas when this node is a world node).
    Node& AddUiChild(std::string name);
    // Moves this node under another parent, at the end of its children.
    void SetParent(Node& parent);
    // A node below this one by a relative path: names separated by '/', "[k]" for the k-th
    // child (0-based). Null when nothing matches.
    Node* Find(std::string_view path) const;
    // The path from the root, with "[k]" where a name is empty or repeats among siblings.
    std::string Path() const;
    bool IsUi() const { return ui_; }

    // Shown or hidden.
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Place.
    Transform transform;
    RectTransform rect;
    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 position);
    Vector3 WorldScale() const;
    // The rectangle on the reference canvas (user-interface nodes).
    Rect CanvasRect() const;

    // Components.
    template <typename T, typename... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
                return t;
        }
        return nullptr;
    }
    // Attaches a ready component (a copy of an authored prototype).
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The component of a kind on the child at `index` of `node`; null when there is no node,
    // no such child, or it has none (rows reach their parts this way).
    template <typename T>
    static T* ChildComponent(const Node* node, std::size_t index) {
        const Node* child = node != nullptr ? node->Child(index) : nullptr;
        return child != nullptr ? child->GetComponent<T>() : nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent_) {
            if (T* t = n->GetComponent<T>())
                return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) {
                out.push_back(t);
            }
        }
        for (const auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    Scene& GetScene() const { return scene_; }
    bool IsDestroyed() const { return destroyed_; }

  private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    Node& Adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();

    Scene& scene_;
    std::string name_;
    bool ui_;
    bool active_ = true;
    bool destroyed_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cauldron
