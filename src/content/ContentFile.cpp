/*
 * Reads one content file from disk and parses it into a JSON value, turning a missing file, a
 * failed read, a syntax error or a repeated key into a ContentError. The path, written with
 * forward slashes, becomes the display name that starts each of these messages and those raised
 * later through Fail.
 */
#include "content/ContentFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "content/ContentError.h"
#include "platform/OutsideFile.h"

namespace cauldron {

namespace {

// The parser's own text without its "[json.exception.parse_error.101] " tag, which means nothing
// to whoever fixes the file.
std::string WithoutExceptionTag(const std::string& what) {
    if (!what.starts_with("[json.exception."))
        return what;
    // Text without a closing "] " is returned whole; otherwise the 2 skips the bracket and the
    // space.
    const auto end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
}

}  // namespace

ContentFile::ContentFile(std::string displayName, nlohmann::json root)
    : displayName_(std::move(displayName)), root_(std::move(root)) {}

ContentFile ContentFile::Read(const std::filesystem::path& folder, std::string_view fileName) {
    const std::filesystem::path path = folder / fileName;
    const std::string name = path.generic_string();
    OutsideFile::Contents text = OutsideFile::Read(path, kLargestFile);
    if (text.status == OutsideFile::Status::Missing)
        throw ContentError(name + ": cannot be read: " + std::strerror(ENOENT));
    if (text.status == OutsideFile::Status::Failed)
        throw ContentError(name + ": cannot be read: " + text.error);

    // One set of keys per object being parsed, innermost last.
    std::vector<std::set<std::string>> openObjects;
    // The innermost open object is at the back of the stack, so the same key in a nested or
    // neighbouring object goes into another set and passes.
    const nlohmann::json::parser_callback_t rejectRepeatedKeys =
        [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
            using Event = nlohmann::json::parse_event_t;
            if (event == Event::object_start) {
                openObjects.emplace_back();
            } else if (event == Event::object_end) {
                openObjects.pop_back();
            } else if (event == Event::key && !openObjects.empty()) {
                const std::string& key = parsed.get_ref<const std::string&>();
                if (!openObjects.back().insert(key).second) {
                    throw ContentError(name + ": key \"" + key + "\" appears twice in one object");
                }
            }
            // Returning true keeps the parsed value; false would make the parser drop it.
            return true;
        };
    // Only syntax errors are reworded here. The ContentError thrown by the callback is not a
    // parse_error and passes through unchanged.
    try {
        return ContentFile(name, nlohmann::json::parse(text.bytes, rejectRepeatedKeys));
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(name + ": not valid JSON: " + WithoutExceptionTag(error.what()));
    }
}

void ContentFile::Fail(std::string_view problem) const {
    throw ContentError(displayName_ + ": " + std::string(problem));
}

}  // namespace cauldron
