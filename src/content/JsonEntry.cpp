/*
 * Gives checked access to one JSON object. The constructor settles that the value is an object
 * with known fields only; after that the typed readers fetch a field through Require, test its
 * type and range, and return it. Faults run through Fail, which adds the field, to FailEntry,
 * which adds the entry's label, and end in the ContentFile. The entry keeps references to the file
 * and the JSON value, so both must outlive it.
 */
#include "content/JsonEntry.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "content/ContentError.h"

namespace cauldron {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A JSON number that fits a 32-bit float; nothing for anything else.
std::optional<float> NumberOf(const nlohmann::json& value) {
    if (!value.is_number())
        return std::nullopt;
    // Compared as a double before the cast, because converting a value beyond float's range is
    // undefined. 1e39 yields nothing, as the largest float is about 3.4e38; whole numbers are
    // accepted too.
    const double number = value.get<double>();
    const double largest = std::numeric_limits<float>::max();
    if (number > largest || number < -largest)
        return std::nullopt;
    return static_cast<float>(number);
}

}  // namespace

JsonEntry::JsonEntry(const ContentFile& file, std::string label, const nlohmann::json& value,
                     std::initializer_list<std::string_view> knownFields)
    : file_(file), label_(std::move(label)), value_(value) {
    CheckFields(knownFields);
}

JsonEntry::JsonEntry(const ContentFile& file, std::string label, const nlohmann::json& value,
                     const std::vector<std::string_view>& knownFields)
    : file_(file), label_(std::move(label)), value_(value) {
    CheckFields(knownFields);
}

// A template so that the initializer list of one constructor and the vector of the other share the
// same check. It refuses unknown fields only; a missing one comes to light when a reader asks for
// it.
template <typename Names>
void JsonEntry::CheckFields(const Names& knownFields) const {
    // Must come first: items() on a list would hand out its indices as keys, and the message would
    // then blame a field "0".
    if (!value_.is_object())
        FailEntry("expected an object, got " + Describe(value_));
    for (const auto& [key, ignored] : value_.items()) {
        if (std::find(knownFields.begin(), knownFields.end(), key) == knownFields.end()) {
            Fail(key, "is not a field of this entry");
        }
    }
}

// The label is needed to construct the entry, so this runs on JSON that nothing has checked yet.
// It therefore tests each step itself and falls back to the position: index 0 with no usable name
// gives "recipe #1".
std::string JsonEntry::LabelFor(std::string_view kind, const nlohmann::json& entry,
                                std::string_view nameField, std::size_t index) {
    if (entry.is_object()) {
        const auto name = entry.find(nameField);
        if (name != entry.end() && name->is_string() &&
            !name->get_ref<const std::string&>().empty()) {
            return std::string(kind) + " " + Quoted(name->get_ref<const std::string&>());
        }
    }
    return std::string(kind) + " #" + std::to_string(index + 1);
}

std::string JsonEntry::Describe(const nlohmann::json& value) {
    // Counted in bytes of the dumped JSON, where a text keeps its quotes, so "5" and 5 look
    // different in a message.
    constexpr std::size_t longest = 40;
    // Replacing invalid UTF-8 keeps a broken text from throwing while the message is made.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > longest)
        text = text.substr(0, longest) + "...";
    return text;
}

// Judges the text alone, without touching the disk. It is stricter than staying inside needs:
// "a/../b" is refused for its ".." step, and "a//b" for its empty one.
bool JsonEntry::IsInsideRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The test is <= so that a trailing slash is seen. For "icons/" (6 bytes) the first step ends
    // at 5, start becomes 6, and the empty step found there refuses the path. For "icons/a.svg"
    // (11 bytes) start ends at 12 and the loop stops.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// A field set to null counts as present, so Flag reports it instead of using its default.
bool JsonEntry::Has(std::string_view field) const {
    return value_.contains(field);
}

bool JsonEntry::HasList(std::string_view field) const {
    const auto found = value_.find(field);
    return found != value_.end() && found->is_array();
}

std::string JsonEntry::Shown(std::string_view field) const {
    return Describe(Require(field));
}

// Every typed reader starts here, so a missing field gets the same message everywhere. The result
// refers into the file's JSON and is not a copy.
const nlohmann::json& JsonEntry::Require(std::string_view field) const {
    const auto found = value_.find(field);
    if (found == value_.end())
        Fail(field, "missing");
    return *found;
}

std::int32_t JsonEntry::Int(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    // Tested first because is_number_integer is also true for unsigned values. The parser stores
    // whole numbers without a minus sign as unsigned, so the upper limit belongs here: 2147483647
    // passes and 2147483648 fails.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(field, Describe(value) + " is too large for a 32-bit whole number");
        }
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    // Parsed numbers reach this branch only with a minus sign, so the lower limit is enough. A
    // number written as 3.0 is a floating-point value and falls through to the last message.
    if (value.is_number_integer()) {
        if (value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()) {
            Fail(field, Describe(value) + " is too small for a 32-bit whole number");
        }
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    Fail(field, "expected a whole number, got " + Describe(value));
}

float JsonEntry::Number(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    const auto number = NumberOf(value);
    if (!number)
        Fail(field, "expected a number of the game's range, got " + Describe(value));
    return *number;
}

std::string JsonEntry::Text(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    if (!value.is_string())
        Fail(field, "expected a text, got " + Describe(value));
    if (value.get_ref<const std::string&>().empty())
        Fail(field, "must not be empty");
    return value.get<std::string>();
}

std::string JsonEntry::AnyText(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    if (!value.is_string())
        Fail(field, "expected a text, got " + Describe(value));
    return value.get<std::string>();
}

bool JsonEntry::Flag(std::string_view field, bool whenAbsent) const {
    if (!Has(field))
        return whenAbsent;
    const nlohmann::json& value = Require(field);
    if (!value.is_boolean())
        Fail(field, "expected true or false, got " + Describe(value));
    return value.get<bool>();
}

namespace {

// Shared by Colour and Colours, so a single colour and a list element follow the same rules.
std::optional<Color> ColourOf(const nlohmann::json& value) {
    if (!value.is_string())
        return std::nullopt;
    return Color::FromHex(value.get_ref<const std::string&>());
}

}  // namespace

Color JsonEntry::Colour(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    const auto colour = ColourOf(value);
    if (!colour)
        Fail(field, Describe(value) + " is not a colour; write #rrggbb or #rrggbbaa");
    return *colour;
}

// An empty list gives an empty vector; a caller that needs at least one colour checks that itself.
// The index in a message counts from 0, so "WrongColors[2]" is the third colour.
std::vector<Color> JsonEntry::Colours(std::string_view field) const {
    const nlohmann::json& list = List(field);
    std::vector<Color> colours;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto colour = ColourOf(list[i]);
        if (!colour) {
            Fail(std::string(field) + "[" + std::to_string(i) + "]",
                 Describe(list[i]) + " is not a colour; write #rrggbb or #rrggbbaa");
        }
        colours.push_back(*colour);
    }
    return colours;
}

Vector3 JsonEntry::Vector(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    // The size is tested before the elements are read. A wrong length and a wrong element end in
    // the same message.
    if (value.is_array() && value.size() == 3) {
        const auto x = NumberOf(value[0]);
        const auto y = NumberOf(value[1]);
        const auto z = NumberOf(value[2]);
        if (x && y && z)
            return {*x, *y, *z};
    }
    Fail(field, "expected a list of three numbers, got " + Describe(value));
}

std::string JsonEntry::RelativePath(std::string_view field) const {
    std::string path = Text(field);
    if (!IsInsideRelativePath(path)) {
        Fail(field, Quoted(path) + " is not a relative path inside the game's folders");
    }
    return path;
}

const nlohmann::json& JsonEntry::List(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    if (!value.is_array())
        Fail(field, "expected a list, got " + Describe(value));
    return value;
}

const nlohmann::json& JsonEntry::Object(std::string_view field) const {
    const nlohmann::json& value = Require(field);
    if (!value.is_object())
        Fail(field, "expected an object, got " + Describe(value));
    return value;
}

// Like FailEntry, it must not return: callers go straight on to use the value they have just
// tested, as Number does with *number.
void JsonEntry::Fail(std::string_view field, std::string_view problem) const {
    FailEntry("field " + Quoted(field) + ": " + std::string(problem));
}

void JsonEntry::FailEntry(std::string_view problem) const {
    if (label_.empty())
        file_.Fail(problem);
    file_.Fail(label_ + ": " + std::string(problem));
}

}  // namespace cauldron
