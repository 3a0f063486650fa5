#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cauldron {

// One parsed content file and the name it is reported by. Reading is strict: a file that cannot
// be read, is not JSON, or repeats a key inside one object (where the parser would silently keep
// the last) stops start-up.
class ContentFile {
  public:
    // Far above any content file of ours; a larger one is not read into memory.
    static constexpr std::uintmax_t kLargestFile = 16u * 1024u * 1024u;
    // Reads folder/fileName; throws ContentError.
    static ContentFile Read(const std::filesystem::path& folder, std::string_view fileName);

    // The path as given, e.g. "data/recipes.json", which starts every message about the file.
    const std::string& DisplayName() const { return displayName_; }
    const nlohmann::json& Root() const { return root_; }

    // Throws the ContentError "<file>: <problem>".
    [[noreturn]] void Fail(std::string_view problem) const;

  private:
    ContentFile(std::string displayName, nlohmann::json root);

    std::string displayName_;
    nlohmann::json root_;
};

}  // namespace cauldron
