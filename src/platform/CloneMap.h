#pragma once

#include <unordered_map>

namespace cauldron {

class Node;
class Component;

// While a subtree is copied: which copy stands for which original, so that a copied component
// can point at the copies of the nodes and components it referred to inside the subtree.
class CloneMap {
  public:
    void Add(const Node* original, Node* copy) { nodes_[original] = copy; }
    void Add(const Component* original, Component* copy) { components_[original] = copy; }

    // The copy of `original` when it was part of the copied subtree, otherwise `original`.
    Node* Map(Node* original) const {
        auto it = nodes_.find(original);
        return it == nodes_.end() ? original : it->second;
    }
    template <typename T>
    T* Map(T* original) const {
        auto it = components_.find(original);
        return it == components_.end() ? original : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const Node*, Node*> nodes_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace cauldron
