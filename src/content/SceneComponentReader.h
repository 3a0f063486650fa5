#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "content/JsonEntry.h"
#include "platform/Component.h"

namespace cauldron {

// Reads one look component of a node in data/scene/ ("type": "Image", "Label", "Button",
// "ScrollView", "LayoutGroup", "SpriteRenderer", "ParticleSystem", "Light2D", "AudioSource",
// "Animator", "Material" or "Slider") into a ready prototype, checking each field's kind and
// that the pictures and sounds it names are in the assets folder.
class SceneComponentReader {
  public:
    SceneComponentReader(const ContentFile& file, const std::filesystem::path& assetsFolder)
        : file_(file), assets_(assetsFolder) {}

    // `nodeLabel` names the node in messages. A scroll view's "content" path is handed back in
    // `scrollContent` for the layout reader to check against the node's children.
    std::unique_ptr<Component> Read(const std::string& nodeLabel, const nlohmann::json& value,
                                    std::size_t index, std::string& scrollContent) const;

    // A list of exactly `count` numbers.
    static std::vector<float> Numbers(const JsonEntry& entry, std::string_view field,
                                      std::size_t count);

  private:
    const ContentFile& file_;
    const std::filesystem::path& assets_;
};

}  // namespace cauldron
