#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace cauldron::test {

// A small, valid data folder written to a fresh temporary directory, removed again on
// destruction. Tests change one file's JSON before writing it to show one fault at a time.
class ContentFolder {
  public:
    ContentFolder();
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // The documents that Write() puts into the folder, by file name.
    nlohmann::json ingredients;
    nlohmann::json recipes;
    nlohmann::json scene;
    nlohmann::json sounds;
    nlohmann::json characters;
    nlohmann::json achievements;
    nlohmann::json animations;
    nlohmann::json tutorial;
    nlohmann::json shapes;

    // Writes all the files, honouring the replacements and removals below.
    void Write() const;
    // Write() puts this text into the file instead of its document.
    void Replace(const std::string& fileName, std::string text) {
        texts_[fileName] = std::move(text);
    }
    // Write() leaves the file out.
    void Remove(const std::string& fileName) { texts_[fileName] = std::nullopt; }

    const std::filesystem::path& Path() const { return path_; }
    // The tree's own assets, which hold every picture and sound the folder names.
    static std::filesystem::path Assets() {
        return std::filesystem::path(CAULDRON_SOURCE_DIR) / "assets";
    }
    // How messages name a file of this folder.
    std::string Shown(const std::string& fileName) const {
        return (path_ / fileName).generic_string();
    }

  private:
    void WriteFile(const std::string& fileName, const nlohmann::json& document) const;

    std::filesystem::path path_;
    std::map<std::string, std::optional<std::string>> texts_;
};

}  // namespace cauldron::test
