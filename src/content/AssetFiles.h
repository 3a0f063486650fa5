#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "content/JsonEntry.h"
#include "platform/Picture.h"

namespace cauldron {

// The folder of the game's pictures (sprites/) and sounds (sounds/), as the content names files
// in it. The content is the game's own, so a file it names that is not there is a fault of the
// content like any other: start-up stops with one line naming the file, the entry and the field,
// rather than the game showing an empty icon or playing silence where a sound belongs.
class AssetFiles {
  public:
    explicit AssetFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Fails the entry's field unless the picture's file (what comes before any '?' colour swap)
    // is a file under sprites/.
    void RequirePicture(const JsonEntry& entry, std::string_view field,
                        const Picture& picture) const;
    // Fails the entry's field unless the clip is a file under sounds/.
    void RequireSound(const JsonEntry& entry, std::string_view field,
                      const std::string& clip) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace cauldron
