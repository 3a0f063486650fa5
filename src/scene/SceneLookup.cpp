/*
 * Resolves node paths to references, throwing SceneWiringError when nothing is found, and supplies
 * the readable type names that the templates in the header put in their own errors.
 */
#include "scene/SceneLookup.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace cauldron {

std::string ComponentTypeName(const std::type_info& type) {
    std::string name = type.name();
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name stays in use.
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && readable != nullptr)
        name = readable.get();
#endif
    constexpr std::string_view kNamespace = "cauldron::";
    if (name.starts_with(kNamespace))
        name.erase(0, kNamespace.size());
    return name;
}

Node& SceneLookup::Below(const Node& base, std::string_view path) {
    // The cast lets a const base yield a mutable node, as Find does for a real path.
    if (path.empty())
        return const_cast<Node&>(base);
    Node* node = base.Find(path);
    if (node == nullptr) {
        // A parentless base adds no prefix, so a search from the root reports just the path that
        // was asked for.
        const std::string from = base.Parent() == nullptr ? "" : base.Path() + "/";
        throw SceneWiringError("scene: no node \"" + from + std::string(path) +
                               "\", which the game needs (see data/scene/)");
    }
    return *node;
}

}  // namespace cauldron
