#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentFile.h"
#include "platform/Color.h"
#include "platform/Vector.h"

namespace cauldron {

// One JSON object of a content file read field by field, each read checking the field's type and
// reporting a fault as "<file>: <entry>: field "<name>": <problem>". An entry accepts only the
// fields it declares, so a misspelt field is reported instead of silently ignored.
class JsonEntry {
  public:
    // label names the entry in messages ("recipe \"Sunrise Tonic\""); empty for a file's root.
    JsonEntry(const ContentFile& file, std::string label, const nlohmann::json& value,
              std::initializer_list<std::string_view> knownFields);
    JsonEntry(const ContentFile& file, std::string label, const nlohmann::json& value,
              const std::vector<std::string_view>& knownFields);

    // "<kind> \"<name>\"" when the entry has a non-empty text under nameField, else
    // "<kind> #<position>" counted from 1.
    static std::string LabelFor(std::string_view kind, const nlohmann::json& entry,
                                std::string_view nameField, std::size_t index);

    bool Has(std::string_view field) const;
    // Whether the field is there and is a list.
    bool HasList(std::string_view field) const;
    // The field's value as authored, for messages about it.
    std::string Shown(std::string_view field) const;
    std::int32_t Int(std::string_view field) const;
    float Number(std::string_view field) const;
    // A text that must not be empty.
    std::string Text(std::string_view field) const;
    // A text that may be empty (one the game fills in later).
    std::string AnyText(std::string_view field) const;
    bool Flag(std::string_view field, bool whenAbsent) const;
    Color Colour(std::string_view field) const;
    std::vector<Color> Colours(std::string_view field) const;
    // A list of three numbers x, y, z.
    Vector3 Vector(std::string_view field) const;
    // A text naming a file inside the game's folders: relative, with no ".." step.
    std::string RelativePath(std::string_view field) const;
    const nlohmann::json& List(std::string_view field) const;
    const nlohmann::json& Object(std::string_view field) const;

    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    [[noreturn]] void FailEntry(std::string_view problem) const;

    const ContentFile& File() const { return file_; }
    const std::string& Label() const { return label_; }

    // A JSON value as a short text for messages.
    static std::string Describe(const nlohmann::json& value);
    // Whether path stays inside the folder it is relative to.
    static bool IsInsideRelativePath(std::string_view path);

  private:
    template <typename Names>
    void CheckFields(const Names& knownFields) const;
    const nlohmann::json& Require(std::string_view field) const;

    const ContentFile& file_;
    std::string label_;
    const nlohmann::json& value_;
};

}  // namespace cauldron
