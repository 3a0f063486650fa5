/*
 * Locates the game's read-only files by testing folders for the two subfolders they need. The
 * executable's folder, from the system or else from argv[0], is the base of the search unless the
 * caller names a folder.
 */
#include "app/GameFiles.h"

#include <system_error>
#include <vector>

namespace cauldron {

namespace fs = std::filesystem;

// The error_code overloads turn a missing or unreadable folder into a plain false instead of an
// exception.
bool GameFiles::Holds(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "data", ec) && fs::is_directory(folder / "assets", ec);
}

fs::path GameFiles::ExecutableFolder(const char* argv0) {
    std::error_code ec;
    // Linux names the running executable here, links resolved, whatever argv[0] says.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self.parent_path();
    if (argv0 == nullptr || *argv0 == '\0')
        return fs::current_path(ec);
    const fs::path given = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    return given.parent_path();
}

std::optional<GameFiles> GameFiles::Find(const fs::path& given, const fs::path& exeFolder,
                                         std::string& error) {
    // A named folder is final: when it lacks the files the search ends with an error and does not
    // fall back to the candidates.
    if (!given.empty()) {
        if (Holds(given))
            return GameFiles{given};
        error = "the game's files are not in " + given.string() +
                " (it needs a data/ and an assets/ folder)";
        return std::nullopt;
    }
    // Normalising folds the ".." as text, so /usr/bin gives /usr/share/cauldron, also in the error
    // message.
    const std::vector<fs::path> candidates = {
        (exeFolder / ".." / "share" / "cauldron").lexically_normal(),
        exeFolder,
    };
    for (const fs::path& folder : candidates) {
        if (Holds(folder))
            return GameFiles{folder};
    }
    error = "cannot find the game's data/ and assets/ folders: looked in";
    for (const fs::path& folder : candidates)
        error += " " + folder.string();
    error += " (--resources DIR points elsewhere)";
    return std::nullopt;
}

}  // namespace cauldron
