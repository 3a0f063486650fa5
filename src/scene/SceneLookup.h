#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/Node.h"

namespace cauldron {

// A node or component that the scene code needs and the scene's data files did not make: the
// data and the code disagree. The message names the path and the component's type.
class SceneWiringError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The readable name of a component type for messages ("Label", "UI_Shop").
std::string ComponentTypeName(const std::type_info& type);

// Finds what the data files made, by the node paths that tests and scripts use, failing with a
// clear message instead of handing back null.
class SceneLookup {
  public:
    explicit SceneLookup(Node& root) : root_(root) {}

    // The node at a path from the root.
    Node& At(std::string_view path) const { return Below(root_, path); }
    // The component of a kind on the node at a path from the root.
    template <typename T>
    T& Get(std::string_view path) const {
        return Get<T>(root_, path);
    }
    // Adds one of the game's components to the node at a path from the root.
    template <typename T>
    T& Attach(std::string_view path) const {
        return At(path).AddComponent<T>();
    }

    // The node at a path relative to `base` (empty: `base` itself).
    static Node& Below(const Node& base, std::string_view path);
    template <typename T>
    static T& Get(const Node& base, std::string_view path = {}) {
        Node& node = Below(base, path);
        T* component = node.GetComponent<T>();
        if (component == nullptr) {
            throw SceneWiringError("scene: node \"" + node.Path() + "\" has no " +
                                   ComponentTypeName(typeid(T)) +
                                   ", which the game needs there (see data/scene/)");
        }
        return *component;
    }

  private:
    Node& root_;
};

}  // namespace cauldron
