#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cauldron {

// Where the game's read-only files are: data/ (the authored content) and assets/ (pictures and
// sounds), side by side in one folder. An installed game keeps them in <prefix>/share/cauldron
// beside <prefix>/bin; a build folder and a copy of the game carried around as one folder keep
// them (or links to them) beside the executable. Found from where the executable is, never from
// the current folder, so the game starts the same from a menu, a terminal anywhere or a script.
struct GameFiles {
    std::filesystem::path root;

    std::filesystem::path Data() const { return root / "data"; }
    std::filesystem::path Assets() const { return root / "assets"; }

    // True when `folder` holds both data/ and assets/.
    static bool Holds(const std::filesystem::path& folder);

    // The folder the running executable is in; `argv0` is the fallback where the system does
    // not say (it is resolved against the current folder).
    static std::filesystem::path ExecutableFolder(const char* argv0);

    // `given` (the command line's, else the CAULDRON_ROOT environment's) when not empty: it must
    // hold the files. Otherwise the first of <exeFolder>/../share/cauldron and <exeFolder> that
    // does. Null, with a message naming where it looked, when none does.
    static std::optional<GameFiles> Find(const std::filesystem::path& given,
                                         const std::filesystem::path& exeFolder,
                                         std::string& error);
};

}  // namespace cauldron
