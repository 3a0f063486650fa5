/*
 * Checks that a picture or sound named by a content entry is a regular file below the assets
 * folder, and otherwise fails that entry's field with the quoted file name.
 */
#include "content/AssetFiles.h"

namespace cauldron {

namespace {

bool IsFile(const std::filesystem::path& path) {
    // Passing an error code makes a path that cannot be examined come back as false instead of
    // throwing filesystem_error, so the caller still reports the field.
    std::error_code status;
    return std::filesystem::is_regular_file(path, status);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

void AssetFiles::RequirePicture(const JsonEntry& entry, std::string_view field,
                                const Picture& picture) const {
    const std::string file = picture.File();
    if (!IsFile(folder_ / "sprites" / file))
        entry.Fail(field, Quoted(file) + " is not a picture under assets/sprites");
}

void AssetFiles::RequireSound(const JsonEntry& entry, std::string_view field,
                              const std::string& clip) const {
    if (!IsFile(folder_ / "sounds" / clip))
        entry.Fail(field, Quoted(clip) + " is not a sound under assets/sounds");
}

}  // namespace cauldron
